// A pseudo-terminal pair for the tests.
#include "pty.h"

#include "termios2.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <utility>

// Opens a non-blocking master and sets the line raw through it, before a slave is open. send and
// receive wait with poll and retry, so a full or empty line does not fail them at once. Line
// settings pass through the master as well, and a speed change reads them, alters the speed and
// writes them back. holdSlave and closeMaster keep their descriptors at -1 while there is none,
// which the destructor relies on.
PseudoTerminal::PseudoTerminal() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    m_slavePath = ::ptsname(m_master);
    // Raw from the start, so nothing written before the program opens the slave is echoed.
    termios raw = lineSettings();
    ::cfmakeraw(&raw);
    setLineSettings(raw);
}

PseudoTerminal::~PseudoTerminal() {
    if (m_heldSlave >= 0)
        ::close(m_heldSlave);
    closeMaster();
}

void PseudoTerminal::holdSlave() {
    // A second call keeps the descriptor already held instead of leaking it.
    if (m_heldSlave < 0)
        m_heldSlave = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_heldSlave < 0)
        throw std::runtime_error("cannot open the pseudo-terminal's slave");
}

void PseudoTerminal::closeMaster() {
    if (m_master >= 0)
        ::close(m_master);
    // Makes a repeated call, such as the destructor's after a test's own, do nothing rather than
    // close a number that may since belong to another file.
    m_master = -1;
}

void PseudoTerminal::send(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_master, bytes.data(), bytes.size());
        // The line is full: wait up to 100 ms for room, then try again, with no limit on the
        // number of tries.
        if (n < 0 && errno == EAGAIN) {
            pollfd room{m_master, POLLOUT, 0};
            ::poll(&room, 1, 100);
            continue;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("write to the pseudo-terminal failed");
        }
        // A write may take only part: with 4 of 10 bytes taken, the next round sends the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string PseudoTerminal::receive(std::size_t count, int quietMs) const {
    std::string got;
    char buffer[4096];
    while (got.size() < count) {
        pollfd p{m_master, POLLIN, 0};
        // The timeout starts anew each round, so quietMs bounds the silence and not the whole
        // wait.
        const int ready = ::poll(&p, 1, quietMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !(p.revents & POLLIN))
            break;
        // Capped at what is still wanted, so later bytes stay in the line for the next receive.
        const ssize_t n = ::read(m_master, buffer, std::min(sizeof buffer, count - got.size()));
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // An end or error is not thrown: the caller gets what came so far, perhaps less than
        // count.
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

termios PseudoTerminal::lineSettings() const {
    termios t{};
    if (::tcgetattr(m_master, &t) != 0)
        throw std::runtime_error("tcgetattr on the master failed");
    return t;
}

void PseudoTerminal::setLineSettings(const termios &settings) const {
    if (::tcsetattr(m_master, TCSANOW, &settings) != 0)
        throw std::runtime_error("tcsetattr on the master failed");
}

unsigned PseudoTerminal::lineSpeed() const {
    return ReadLineWord(m_master).speed;
}

void PseudoTerminal::setLineSpeed(unsigned bits) const {
    const std::pair<unsigned, speed_t> codes[] = {
        {1200, B1200}, {9600, B9600}, {38400, B38400}, {115200, B115200}};
    for (const auto &[speed, code] : codes) {
        if (speed != bits)
            continue;
        // Starts from the current settings, so only the two speeds change.
        termios t = lineSettings();
        ::cfsetospeed(&t, code);
        ::cfsetispeed(&t, code);
        setLineSettings(t);
        return;
    }
    throw std::runtime_error("no termios constant for " + std::to_string(bits) + " bit/s");
}
