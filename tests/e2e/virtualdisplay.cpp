// A private X server: Xvfb picks a free display itself and names it on a pipe.
#include "virtualdisplay.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Reads the display number Xvfb writes once it accepts connections.
std::string readDisplayNumber(int fd, int timeoutMs) {
    std::string number;
    char buffer[32];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        // A signal can interrupt the wait with nothing wrong, so it starts again; a timeout or
        // another error gives an empty result.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero is end of file: no write end is open any more, so no number can come.
        if (n <= 0)
            return {};
        // The number may come in pieces: "1" and then "7\n" give "17".
        number.append(buffer, static_cast<std::size_t>(n));
        if (const auto end = number.find('\n'); end != std::string::npos)
            return number.substr(0, end);
    }
}

} // namespace

VirtualDisplay::VirtualDisplay() {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        m_failure = "no pipe for Xvfb's display number";
        return;
    }
    SpawnOptions options;
    // The child gets the write end as descriptor 3, the number passed to -displayfd below.
    options.descriptor3 = pipe[1];
    try {
        m_server = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset",
                                     "-screen", "0", "1280x1024x24"},
            options);
    } catch (const std::runtime_error &e) {
        m_failure = std::string(e.what()) + " (install the package xvfb)";
    }
    ::close(pipe[1]);
    // This side's write end must be closed by now: were it open, a server that exits early would
    // cause no end of file, and the read would wait out the 15 s.
    if (m_server) {
        const std::string number = readDisplayNumber(pipe[0], 15000);
        if (number.empty())
            m_failure = "Xvfb did not name a display within 15 s";
        else
            m_name = ':' + number;
    }
    ::close(pipe[0]);
}
