// Starting, reading and ending the benchmark's processes; CPU and memory of this one.
#include "processes.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Both descriptors are close-on-exec, so the new program keeps only the copies that dup2 makes of
// the write end.
Child spawn(const std::string &program, const std::vector<std::string> &args,
            const std::vector<std::string> &environment, bool pipeOut = true) {
    int fds[2];
    if (!pipeOut) {
        fds[0] = -1;
        fds[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    } else if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into argvText, which must stay unchanged until execv; the null added
    // last ends the list.
    std::vector<char *> argv;
    for (std::string &a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        if (!pipeOut)
            ::dup2(fds[1], STDERR_FILENO);
        for (const std::string &setting : environment)
            ::putenv(const_cast<char *>(setting.c_str())); // this image is replaced at once
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // Our copy of the write end is closed by now; otherwise ReadAll would never see the end of the
    // child's output.
    return {pid, fds[0]};
}

// The first line the child writes, waiting up to timeoutMs for it.
std::string readLine(int fd, int timeoutMs) {
    std::string line;
    // One byte per read, so nothing after the newline is taken from the pipe. The timeout applies
    // to each byte, not to the whole line, and an output closed early throws as well.
    for (char c = 0; c != '\n';) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0 || ::read(fd, &c, 1) != 1)
            throw std::runtime_error("tracker-sim named no pseudo-terminal");
        if (c != '\n')
            line += c;
    }
    return line;
}

// The field is given with its colon, as the word stands in the file. The value is in kB: 204800
// gives 200. A field not found gives 0.
double statusMegabytes(const char *field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field) {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        // Skips the rest of the line, so that the next word read is again a field name.
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

} // namespace

Child StartTrackerSim(const std::vector<std::string> &args, std::string &slavePath) {
    Child child = spawn(KESTRUM_TRACKER_SIM, args, {});
    slavePath = readLine(child.out, 10000);
    ::close(child.out); // it writes nothing more there
    child.out = -1;
    return child;
}

Child StartProgram(const std::string &program, const std::vector<std::string> &args,
                   const std::vector<std::string> &environment, bool pipeOut) {
    return spawn(program, args, environment, pipeOut);
}

Child StartSelf(const std::vector<std::string> &args, const std::vector<std::string> &environment) {
    // After the fork this path means the child, which still runs our image, so the same program
    // starts again.
    return spawn("/proc/self/exe", args, environment);
}

std::string ReadAll(Child &child) {
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(child.out, block, sizeof block);
        // An interrupted read is tried again; another error ends the text just as the end of the
        // output does.
        if (n > 0)
            text.append(block, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(child.out);
    child.out = -1;
    return text;
}

// Looks every 20 ms without blocking. With a timeout of 0 it looks once and then sends SIGTERM,
// which is how the peer is ended. Call it once per child: pid is -1 afterwards, which waitpid
// would take as "any child".
bool Finish(Child &child, int timeoutMs) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pid_t done = 0;
    while ((done = ::waitpid(child.pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        ::kill(child.pid, SIGTERM);
        ::waitpid(child.pid, &status, 0);
    }
    child.pid = -1;
    // After SIGTERM done is still 0, so a child we had to stop counts as failed whatever its
    // status.
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Two readings can be subtracted only when both were taken on the same thread.
double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double PeakMegabytes() {
    return statusMegabytes("VmHWM:");
}

double ResidentMegabytes() {
    return statusMegabytes("VmRSS:");
}
