// A plain read loop on a pseudo-terminal's slave, the yardstick for the program's own rate.
#include "rawcopy.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>
#include <vector>

double RawCopyRate(const std::string &slavePath, std::uint64_t bytes) {
    const int fd = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(slavePath + ": " + std::strerror(errno));
    // The same line discipline settings as the port object's, so both copy alike.
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);

    std::vector<char> buffer(65536);
    std::chrono::steady_clock::time_point first;
    std::uint64_t received = 0;
    std::uint64_t beforeClock = 0; // the first read came before the clock started
    while (received < bytes) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) {
            ::close(fd);
            throw std::runtime_error("the raw copy stopped after " + std::to_string(received) +
                                     " bytes");
        }
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            continue;
        if (received == 0) {
            first = std::chrono::steady_clock::now();
            beforeClock = static_cast<std::uint64_t>(n);
        }
        received += static_cast<std::uint64_t>(n);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - first;
    ::close(fd);
    return static_cast<double>(received - beforeClock) / 1e6 / took.count();
}
