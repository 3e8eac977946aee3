// Modem lines, a UART's framing and a driver's refusals for a pseudo-terminal: an ioctl of the
// test program's own.
#include "modemshim.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cstdarg>
#include <dlfcn.h>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// Puts the program's own ioctl in front of the system's and answers modem line, break and line
// setting requests for one adopted device from a single shared state. The ModemShim constructor
// names the device and resets that state, the destructor lets requests through again, and the
// methods between read or change it. Hook and methods take the same mutex, so a test thread sees
// whole updates.
constexpr int kDtr = 0x002; // TIOCM_DTR, TIOCM_RTS: glibc's names clash with termbits
constexpr int kRts = 0x004;
constexpr unsigned kFraming = CSIZE | PARENB | PARODD | CMSPAR;

struct Adopted {
    std::mutex mutex;
    bool active = false;
    dev_t device = 0;
    int outputs = kDtr | kRts;
    int inputs = 0;
    bool inBreak = false;
    unsigned keptSpeed = 0; // 0: none
    unsigned framing = CS8; // what a pty drops and a UART keeps
    std::vector<ModemShim::Event> events;
};

Adopted &adopted() {
    // Built on first use, so an ioctl made during static initialisation finds it ready as well.
    static Adopted state;
    return state;
}

using IoctlFn = int (*)(int, unsigned long, void *);

int systemIoctl(int fd, unsigned long request, void *arg) {
    // RTLD_NEXT finds the definition after this one; calling ioctl by name here would come
    // straight back to the hook.
    static const auto next = reinterpret_cast<IoctlFn>(dlsym(RTLD_NEXT, "ioctl"));
    return next(fd, request, arg);
}

// Compares the device number behind the descriptor, so it matches whatever path it was opened by.
// The caller holds the mutex.
bool isAdopted(Adopted &a, int fd) {
    struct stat st {};
    return a.active && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == a.device;
}

void record(Adopted &a, const char *line, bool on) {
    a.events.push_back({std::string(line) + (on ? " 1" : " 0"), ModemShim::Clock::now()});
}

} // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list args;
    va_start(args, request);
    void *arg = va_arg(args, void *);
    va_end(args);
    Adopted &a = adopted();
    // Held across the system call too, so the remembered framing cannot fall out of step with what
    // the device accepted.
    std::lock_guard lock(a.mutex);
    if (!isAdopted(a, fd))
        return systemIoctl(fd, request, arg);
    switch (request) {
    case TIOCMBIS:
    case TIOCMBIC: {
        const int bits = *static_cast<const int *>(arg);
        const bool raise = request == TIOCMBIS;
        // With outputs at 6, TIOCMBIC of 4 leaves 2 and records "RTS 0". The event is recorded
        // even when the line already had that level.
        a.outputs = raise ? (a.outputs | bits) : (a.outputs & ~bits);
        if (bits & kDtr)
            record(a, "DTR", raise);
        if (bits & kRts)
            record(a, "RTS", raise);
        return 0;
    }
    case TIOCMGET:
        *static_cast<int *>(arg) = a.outputs | a.inputs;
        return 0;
    case TIOCSBRK:
    case TIOCCBRK:
        a.inBreak = request == TIOCSBRK;
        record(a, "BREAK", a.inBreak);
        return 0;
    case TCSETS2: {
        // A copy, because the caller's settings are const and the speed may be replaced below.
        termios2 taken = *static_cast<const termios2 *>(arg);
        if (a.keptSpeed != 0 && taken.c_ospeed == a.keptSpeed) {
            termios2 held{};
            if (systemIoctl(fd, TCGETS2, &held) != 0)
                return -1;
            // The speed sits both in the CBAUD bits, with the input's shifted by IBSHIFT, and in
            // the two numbers, so all come from the held settings. The rest of the request still
            // applies and the call succeeds.
            taken.c_cflag = (taken.c_cflag & ~(CBAUD | (CBAUD << IBSHIFT))) |
                            (held.c_cflag & (CBAUD | (CBAUD << IBSHIFT)));
            taken.c_ispeed = held.c_ispeed;
            taken.c_ospeed = held.c_ospeed;
        }
        const int result = systemIoctl(fd, request, &taken);
        // Taken from the request, not read back from the pty, and only once the system accepted
        // it.
        if (result == 0)
            a.framing = taken.c_cflag & kFraming;
        return result;
    }
    case TCGETS2: {
        const int result = systemIoctl(fd, request, arg);
        auto *tio = static_cast<termios2 *>(arg);
        if (result == 0)
            tio->c_cflag = (tio->c_cflag & ~kFraming) | a.framing;
        return result;
    }
    default:
        break;
    }
    return systemIoctl(fd, request, arg);
}

ModemShim::ModemShim(const std::string &device) {
    struct stat st {};
    if (stat(device.c_str(), &st) != 0)
        throw std::runtime_error("no device " + device);
    Adopted &a = adopted();
    std::lock_guard lock(a.mutex);
    a.active = true;
    a.device = st.st_rdev;
    a.outputs = 0;
    a.inputs = 0;
    a.inBreak = false;
    a.keptSpeed = 0;
    a.framing = CS8;
    a.events.clear();
}

ModemShim::~ModemShim() {
    Adopted &a = adopted();
    std::lock_guard lock(a.mutex);
    // The state itself stays until the next constructor resets it; isAdopted just stops matching.
    a.active = false;
}

std::vector<ModemShim::Event> ModemShim::events() const {
    Adopted &a = adopted();
    std::lock_guard lock(a.mutex);
    return a.events;
}

bool ModemShim::dtr() const {
    Adopted &a = adopted();
    std::lock_guard lock(a.mutex);
    return (a.outputs & kDtr) != 0;
}

bool ModemShim::rts() const {
    Adopted &a = adopted();
    std::lock_guard lock(a.mutex);
    return (a.outputs & kRts) != 0;
}

bool ModemShim::inBreak() const {
    Adopted &a = adopted();
    std::lock_guard lock(a.mutex);
    return a.inBreak;
}

void ModemShim::setInputs(int tiocmBits) {
    Adopted &a = adopted();
    std::lock_guard lock(a.mutex);
    // TIOCMGET merges inputs with outputs, so a DTR or RTS bit let in here would make a dropped
    // line read as raised.
    a.inputs = tiocmBits & ~(kDtr | kRts);
}

unsigned ModemShim::framing() const {
    Adopted &a = adopted();
    std::lock_guard lock(a.mutex);
    return a.framing;
}

void ModemShim::keepSpeedInsteadOf(unsigned baud) {
    Adopted &a = adopted();
    std::lock_guard lock(a.mutex);
    // Takes effect at the next TCSETS2 asking for this speed; 0 turns it off.
    a.keptSpeed = baud;
}
