// Ending the program cleanly on SIGINT, SIGTERM and SIGHUP, through a self-pipe.
#include "app/kit/quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
bool quitSignalled = false;

extern "C" void onTerminationSignal(int) {
    // Only async-signal-safe calls here; the event loop does the rest.
    const char byte = 1;
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    static_cast<void>(written);
}

void quitEveryLoop() {
    // Unread, the byte would wake the notifier again at once, for ever.
    char bytes[64];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    quitSignalled = true;
    // quit() does nothing before the main loop runs, as under the start-up box; exit() ends
    // every running loop and makes later ones return at once.
    QCoreApplication::exit(0);
}
} // namespace

bool QuitSignalled() {
    return quitSignalled;
}

void QuitOnTerminationSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the default action still ends the program
    auto *notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, quitEveryLoop);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}
