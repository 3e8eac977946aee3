// The termios side of the line: the one block of line settings, set through termios2.
// glibc's termios.h cannot be included beside the kernel's termbits, so this file speaks to the
// kernel alone.
#include "port/linesettings_posix.h"

#include <array>
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <utility>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace {

// The speeds that have a constant of their own: a peer reading the line with the plain termios
// calls then sees the speed itself, not BOTHER.
unsigned speedConstant(std::uint32_t baud) {
    static constexpr std::array<std::pair<std::uint32_t, unsigned>, 30> table{{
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
    return BOTHER;
}

unsigned sizeBits(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

unsigned parityBits(Parity parity) {
    switch (parity) {
    case Parity::Odd:
        return PARENB | PARODD;
    case Parity::Even:
        return PARENB;
    case Parity::Mark:
        return PARENB | CMSPAR | PARODD;
    case Parity::Space:
        return PARENB | CMSPAR;
    case Parity::None:
        break;
    }
    return 0;
}

// What a driver must hold for the block to count as taken.
bool holds(const termios2 &got, const termios2 &wanted) {
    constexpr unsigned frame = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    constexpr unsigned soft = IXON | IXOFF;
    return (got.c_cflag & frame) == (wanted.c_cflag & frame) &&
           (got.c_iflag & soft) == (wanted.c_iflag & soft) && got.c_ospeed == wanted.c_ospeed;
}

} // namespace

bool ApplyLineSettings(int fd, const LineSettings &line) {
    termios2 before{};
    if (ioctl(fd, TCGETS2, &before) != 0)
        return false;
    termios2 tio = before;
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                     IXANY | INPCK | IGNPAR);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= sizeBits(line.dataBits) | parityBits(line.parity) | CLOCAL | CREAD;
    if (line.stopBits == StopBits::Two)
        tio.c_cflag |= CSTOPB;
    if (line.flow == FlowControl::RtsCts)
        tio.c_cflag |= CRTSCTS;
    if (line.flow == FlowControl::XonXoff)
        tio.c_iflag |= IXON | IXOFF;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VSTART] = 0x11;
    tio.c_cc[VSTOP] = 0x13;
    if (line.baud != 0) {
        tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
        tio.c_cflag |= speedConstant(line.baud);
        tio.c_ispeed = tio.c_ospeed = line.baud;
    }
    // TCSETS2 is TCSANOW: a change while open must not wait for, nor drop, what is in flight.
    if (ioctl(fd, TCSETS2, &tio) != 0)
        return false;
    if (line.baud == 0)
        return false; // the rest of the block holds; only the speed was not a speed
    termios2 after{};
    if (ioctl(fd, TCGETS2, &after) == 0 && holds(after, tio))
        return true;
    (void)ioctl(fd, TCSETS2, &before);
    return false;
}
