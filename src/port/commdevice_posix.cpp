// The port's device on POSIX: a terminal device opened non-blocking, an eventfd to stop, and a
// timerfd for the end of a chunk's gap.
#include "port/commdevice.h"

#include "port/linesettings_posix.h"
#include "port/openreason.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

struct CommDevice::Native {
    int fd = -1;
    int stopFd = -1; // readable from the moment the close begins
    int alarmFd = -1;
    std::atomic<bool> stopped{false};
    // False after a short read: the driver is empty, so the next read waits first.
    bool mayRead = true;
    timespec timeout{};
    int error = 0; // errno of the last open step that failed
};

namespace {

timespec toTimespec(CommDevice::Clock::duration d) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// Waits for the device or the stop signal; a null timeout waits without limit.
// Returns the device's events, 0 on time-out, -1 when stopped or poll failed.
int waitFor(int fd, int stopFd, short events, const timespec *timeout) {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
        const int n = ppoll(fds, 2, timeout, nullptr);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || fds[1].revents != 0)
            return -1;
        return n == 0 ? 0 : fds[0].revents;
    }
}

} // namespace

CommDevice::CommDevice() : m_native(std::make_unique<Native>()) {
    // Without it the reader times the gaps itself.
    m_native->alarmFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
}

CommDevice::~CommDevice() {
    close();
    if (m_native->alarmFd >= 0)
        ::close(m_native->alarmFd);
}

bool CommDevice::open(const std::string &device) {
    Native &d = *m_native;
    d.stopped = false;
    d.mayRead = true;
    d.fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // TIOCEXCL does not stop root, so the lock is what keeps a second opener out.
    if (d.fd >= 0 && flock(d.fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    d.error = errno;
    return false;
}

bool CommDevice::isCharDevice() const {
    return isatty(m_native->fd) != 0;
}

bool CommDevice::setupQueues(std::size_t) {
    return true; // a terminal's queues have the kernel's fixed size
}

bool CommDevice::createStopSignal() {
    Native &d = *m_native;
    d.stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (d.stopFd >= 0)
        return true;
    d.error = errno;
    return false;
}

std::string CommDevice::failureReason() const {
    return OpenFailureReason(m_native->error);
}

void CommDevice::start(const LineSettings &line, bool dtr, bool rts) {
    Native &d = *m_native;
    (void)ioctl(d.fd, TIOCEXCL);
    discard();
    (void)ApplyLineSettings(d.fd, line);
    // Pseudo-terminals have no modem lines and refuse these; that is fine.
    (void)setModemLine(ModemLine::Dtr, dtr);
    (void)setModemLine(ModemLine::Rts, rts);
}

bool CommDevice::setLine(const LineSettings &line) {
    // Speed 0 is no speed: refused, and the rest of the block with it, so that the line stays
    // exactly as it was.
    return line.baud != 0 && ApplyLineSettings(m_native->fd, line);
}

bool CommDevice::setModemLine(ModemLine line, bool raised) {
    const int bit = line == ModemLine::Dtr ? TIOCM_DTR : TIOCM_RTS;
    return ioctl(m_native->fd, raised ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

bool CommDevice::setBreak(bool on) {
    return ioctl(m_native->fd, on ? TIOCSBRK : TIOCCBRK) == 0;
}

std::optional<ModemInputs> CommDevice::modemInputs() const {
    int lines = 0;
    if (ioctl(m_native->fd, TIOCMGET, &lines) != 0)
        return std::nullopt;
    return ModemInputs{(lines & TIOCM_CTS) != 0, (lines & TIOCM_DSR) != 0, (lines & TIOCM_CAR) != 0,
                       (lines & TIOCM_RNG) != 0};
}

void CommDevice::signalStop() {
    Native &d = *m_native;
    d.stopped = true;
    const std::uint64_t one = 1;
    (void)!::write(d.stopFd, &one, sizeof one);
}

void CommDevice::discard() {
    (void)tcflush(m_native->fd, TCIOFLUSH);
}

void CommDevice::close() {
    Native &d = *m_native;
    if (d.fd >= 0) {
        // TIOCEXCL outlives our descriptor while anyone else holds the device open.
        (void)ioctl(d.fd, TIOCNXCL);
        ::close(d.fd);
    }
    d.fd = -1;
    if (d.stopFd >= 0)
        ::close(d.stopFd);
    d.stopFd = -1;
}

CommDevice::Read CommDevice::read(std::uint8_t *buffer, std::size_t size,
                                  std::optional<Clock::duration> timeout) {
    Native &d = *m_native;
    for (;;) {
        if (d.mayRead) {
            const ssize_t n = ::read(d.fd, buffer, size);
            if (n > 0) {
                d.mayRead = static_cast<std::size_t>(n) == size;
                return {Status::Data, static_cast<std::size_t>(n)};
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || errno != EAGAIN)
                return {Status::Gone, 0}; // 0 or EIO: the device is gone
            d.mayRead = false;
        }
        if (timeout)
            d.timeout = toTimespec(std::max(*timeout, Clock::duration::zero()));
        const int events = waitFor(d.fd, d.stopFd, POLLIN, timeout ? &d.timeout : nullptr);
        if (events < 0)
            return {Status::Stopped, 0};
        if (events == 0)
            return {Status::TimedOut, 0};
        if (!(events & POLLIN))
            return {Status::Gone, 0}; // POLLHUP or POLLERR with nothing left to read
        d.mayRead = true;
    }
}

bool CommDevice::write(const std::uint8_t *data, std::size_t size) {
    Native &d = *m_native;
    std::size_t done = 0;
    while (done < size) {
        if (d.stopped.load(std::memory_order_relaxed))
            return false;
        const ssize_t n = ::write(d.fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN)
            return false;
        const int events = waitFor(d.fd, d.stopFd, POLLOUT, nullptr);
        if (events < 0 || (!(events & POLLOUT) && (events & (POLLERR | POLLHUP | POLLNVAL))))
            return false;
    }
    return true;
}

std::optional<std::intptr_t> CommDevice::gapAlarm() const {
    if (m_native->alarmFd < 0)
        return std::nullopt;
    return m_native->alarmFd;
}

void CommDevice::armGapAlarm(Clock::time_point due) {
    // steady_clock is CLOCK_MONOTONIC, so its time points serve as they are.
    itimerspec when{};
    when.it_value = toTimespec(due.time_since_epoch());
    if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
        when.it_value.tv_nsec = 1; // zero would disarm it
    (void)timerfd_settime(m_native->alarmFd, TFD_TIMER_ABSTIME, &when, nullptr);
}

void CommDevice::clearGapAlarm() {
    std::uint64_t rung = 0;
    if (m_native->alarmFd >= 0)
        (void)!::read(m_native->alarmFd, &rung, sizeof rung);
}

void CommDevice::raiseThreadPriority() {
    // Without the privilege this fails, and the reader still never waits for the receiver,
    // so only its reaction time under load suffers.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -5);
}
