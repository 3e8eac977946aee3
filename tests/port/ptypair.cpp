// A pseudo-terminal pair: the test plays the device on the master, the port opens the slave.
#include "ptypair.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

// Opens a pseudo-terminal pair, so that a test can act as the device on the master while the port
// opens the slave by its path. The slave has to be granted and unlocked before it can be opened,
// and is made raw before a test can write. The master does not block, so send and receive wait in
// poll instead. After closeMaster the descriptor is -1, which makes a second call, or the
// destructor's, do nothing.
PtyPair::PtyPair() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    m_slavePath = ptsname(m_master);
    // Raw from the start, so nothing written before the port opens is echoed back.
    termios tio = settings();
    cfmakeraw(&tio);
    setSettings(tio);
}

PtyPair::~PtyPair() {
    closeMaster();
}

void PtyPair::closeMaster() {
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void PtyPair::send(const Bytes &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes; the next one goes on from `done`.
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The line is full: wait up to 100 ms for room, then try again, for as long as it
            // takes.
            pollfd fd{m_master, POLLOUT, 0};
            (void)poll(&fd, 1, 100);
        } else if (!(n < 0 && errno == EINTR)) {
            throw std::runtime_error("write to master failed");
        }
    }
}

Bytes PtyPair::receive(std::size_t count, std::chrono::milliseconds patience) {
    Bytes out;
    std::uint8_t buf[4096];
    while (out.size() < count) {
        pollfd fd{m_master, POLLIN, 0};
        // The patience starts anew with each read, and running out of it gives a short result, not
        // an exception.
        if (poll(&fd, 1, static_cast<int>(patience.count())) <= 0 || !(fd.revents & POLLIN))
            break;
        // Never reads past `count`, so further bytes stay for the next call.
        const ssize_t n = ::read(m_master, buf, std::min(sizeof buf, count - out.size()));
        if (n <= 0)
            break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

termios PtyPair::settings() const {
    termios tio{};
    if (tcgetattr(m_master, &tio) != 0)
        throw std::runtime_error("tcgetattr on master failed");
    return tio;
}

void PtyPair::setSettings(const termios &tio) {
    if (tcsetattr(m_master, TCSANOW, &tio) != 0)
        throw std::runtime_error("tcsetattr on master failed");
}

// A seed shifts the sequence: 250 gives 250, 0, 1 and so on. With seed 0 the second 2048-byte
// chunk starts at 40, so a lost or swapped chunk shows.
Bytes pattern(std::size_t count, std::uint8_t seed) {
    Bytes out(count);
    // 251 is prime, so the sequence does not line up with 2048-byte chunks.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>((i + seed) % 251);
    return out;
}
