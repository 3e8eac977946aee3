// tracker-sim: a GPS tracker on a pseudo-terminal, for users without hardware and for tests.
#include "options.h"
#include "ptypair.h"
#include "server.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <unistd.h>

namespace {

// Parses the options, sets up signal handling, opens the pseudo-terminal, prints its path and runs
// the server, whose status becomes the exit code. Usage errors exit with 2, system errors with 1.
// Signals reach the server as single bytes through a pipe: the handler writes to this end, the
// server is given the other.
int g_signalPipe = -1;

// Only calls write, which is allowed inside a signal handler. SIGUSR1 sends 'U', the other three
// 'T'.
extern "C" void onSignal(int signal) {
    const char note = signal == SIGUSR1 ? 'U' : 'T';
    // Nothing to do when the pipe is full: a note is already waiting.
    [[maybe_unused]] const ssize_t n = write(g_signalPipe, &note, 1);
}

int signalPipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    // Set before the handlers are installed, or an early signal would write to descriptor -1.
    g_signalPipe = fds[1];
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1})
        sigaction(s, &action, nullptr);
    // A write to a closed pipe now fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    return fds[0];
}

} // namespace

int main(int argc, char **argv) {
    const std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "tracker-sim";
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError &e) {
        std::cerr << program << ": " << e.what() << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << HelpText(program);
        return 0;
    }
    try {
        const int signals = signalPipe();
        const PtyPair pty = OpenPtyPair();
        // Flushed at once, so a script reading this output has the path before the server starts
        // running.
        std::cout << pty.slavePath << std::endl;
        SimServer server(options, pty.master, pty.slavePath, signals, std::cerr);
        const int status = server.run();
        if (options.stats)
            server.printStats();
        return status;
    } catch (const std::system_error &e) {
        std::cerr << program << ": " << e.what() << std::endl;
        return 1;
    }
}
