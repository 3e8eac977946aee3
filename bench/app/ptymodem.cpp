// Preloaded into the peer terminal: modem-line requests on a pseudo-terminal succeed.
//
// A pseudo-terminal has no modem lines, and the kernel refuses TIOCMGET and its kin on one; a
// terminal that reads the lines after opening a port then closes it again. With this library
// preloaded, such a refusal reads as "DTR, RTS, CTS, DSR and CD on", so the peer runs on the
// benchmark's pseudo-terminal as on a serial port. Nothing on its receive path changes.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <sys/ioctl.h>

extern "C" int ioctl(int fd, unsigned long request, ...) {
    using Ioctl = int (*)(int, unsigned long, ...);
    static const auto real = reinterpret_cast<Ioctl>(::dlsym(RTLD_NEXT, "ioctl"));
    va_list args;
    va_start(args, request);
    void *argument = va_arg(args, void *);
    va_end(args);
    const int result = real(fd, request, argument);
    const bool modemLines =
        request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC;
    if (result == 0 || !modemLines || (errno != ENOTTY && errno != EINVAL))
        return result;
    if (request == TIOCMGET && argument != nullptr)
        *static_cast<int *>(argument) = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR | TIOCM_CD;
    return 0;
}
