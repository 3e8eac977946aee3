// The termios side of the line: speed constants and the one block of line settings we use.
#include "port/linesettings_posix.h"

#include <array>
#include <utility>

std::optional<speed_t> SpeedConstant(std::uint32_t baud) {
    static constexpr std::array<std::pair<std::uint32_t, speed_t>, 30> table{{
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    }};
    for (const auto &[bits, constant] : table) {
        if (bits == baud)
            return constant;
    }
    return std::nullopt;
}

void ApplyLineSettings(int fd, std::uint32_t baud) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return;
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VSTART] = 0x11;
    tio.c_cc[VSTOP] = 0x13;
    if (const auto speed = SpeedConstant(baud)) {
        cfsetispeed(&tio, *speed);
        cfsetospeed(&tio, *speed);
    }
    // TCSANOW: a speed change while open must not wait for, nor drop, what is in flight.
    (void)tcsetattr(fd, TCSANOW, &tio);
}
