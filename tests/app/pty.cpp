// A pseudo-terminal pair for the widget tests.
#include "pty.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

// Opens a pseudo-terminal and plays the device on its master side, while the program under test
// opens the slave by its path. send writes until all bytes are taken; receive collects what comes
// back.
PseudoTerminal::PseudoTerminal() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    m_slavePath = ::ptsname(m_master);
}

PseudoTerminal::~PseudoTerminal() {
    ::close(m_master);
}

void PseudoTerminal::send(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_master, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw std::runtime_error("write to the pseudo-terminal failed");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// quietMs limits each wait, not the whole call: with 100, bytes coming every 50 ms keep it reading
// until count is reached. One read takes up to 4096 bytes, so the result can exceed count, or fall
// short after a silence.
std::string PseudoTerminal::receive(std::size_t count, int quietMs) const {
    std::string got;
    char buffer[4096];
    while (got.size() < count) {
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, quietMs) <= 0 || !(p.revents & POLLIN))
            break;
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

termios PseudoTerminal::lineSettings() const {
    termios t{};
    ::tcgetattr(m_master, &t);
    return t;
}
