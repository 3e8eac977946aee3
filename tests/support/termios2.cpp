// What glibc's termios cannot say, asked of the kernel itself (its termbits and glibc's termios.h
// cannot meet in one file).
#include "termios2.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <stdexcept>

extern "C" int ioctl(int fd, unsigned long request, ...);

LineWord ReadLineWord(int fd) {
    termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        throw std::runtime_error("TCGETS2 failed");
    return {tio.c_ospeed, (tio.c_cflag & CMSPAR) != 0};
}
