// Opening the pseudo-terminal pair in raw mode, and watching who holds its slave.
#include "ptypair.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

// Opens a pseudo-terminal and readies it in a fixed order: the slave is unlocked, opened, made raw
// and closed, then the master is made non-blocking. PeerConnected and UnreadBytes ask about the
// pair afterwards. fail reads errno, so nothing may run between the failing call and it.
[[noreturn]] void fail(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PtyPair OpenPtyPair() {
    PtyPair pair;
    pair.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pair.master < 0)
        fail("posix_openpt");
    char name[PATH_MAX];
    if (grantpt(pair.master) != 0 || unlockpt(pair.master) != 0 ||
        ptsname_r(pair.master, name, sizeof name) != 0)
        fail("preparing the pseudo-terminal");
    pair.slavePath = name;
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        fail(name);
    termios tio{};
    if (tcgetattr(slave, &tio) != 0)
        fail("tcgetattr");
    // Without raw mode the line discipline would echo the master's output back as input and turn
    // CR into LF.
    cfmakeraw(&tio);
    if (tcsetattr(slave, TCSANOW, &tio) != 0)
        fail("tcsetattr");
    close(slave);
    const int flags = fcntl(pair.master, F_GETFL);
    if (flags < 0 || fcntl(pair.master, F_SETFL, flags | O_NONBLOCK) != 0)
        fail("fcntl");
    return pair;
}

bool PeerConnected(int master) {
    pollfd p{master, 0, 0};
    return poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
}

std::optional<int> UnreadBytes(const std::string &slavePath) {
    const int fd = open(slavePath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    int unread = 0;
    const bool ok = ioctl(fd, FIONREAD, &unread) == 0;
    // While open, this descriptor itself holds the slave, and PeerConnected would see no hang-up.
    close(fd);
    return ok ? std::optional<int>(unread) : std::nullopt;
}
