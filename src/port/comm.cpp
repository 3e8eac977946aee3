// The serial port object: open, close, speed, writes and the hand-over of received chunks.
#include "comm.h"

#include "commimpl.h"
#include "linesettings.h"
#include "portlist.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

void releaseDevice(CommPort &port) {
    // TIOCEXCL outlives our descriptor while anyone else holds the device open.
    (void)ioctl(port.fd, TIOCNXCL);
    ::close(port.fd);
    port.fd = -1;
    if (port.stopFd >= 0)
        ::close(port.stopFd);
    port.stopFd = -1;
}

void signalStop(CommPort &port) {
    port.stopping = true;
    const std::uint64_t one = 1;
    (void)!::write(port.stopFd, &one, sizeof one);
    port.rx.stop();
    port.tx.stop();
}

[[noreturn]] void fail(CommPort &port, const char *message) {
    if (port.fd >= 0)
        releaseDevice(port);
    throw ECommsError(message);
}

} // namespace

struct TComm::Impl : CommPort {};

TComm::TComm() : m_impl(std::make_unique<Impl>()) {}

TComm::~TComm() {
    ClosePort();
}

void TComm::setCommName(const std::string &name) {
    m_impl->name = name;
}

std::string TComm::CommName() const {
    return m_impl->name;
}

void TComm::setBaudRate(std::uint32_t baud) {
    CommPort &port = *m_impl;
    if (baud == port.baud)
        return;
    port.baud = baud;
    if (port.open)
        ApplyLineSettings(port.fd, baud);
}

std::uint32_t TComm::BaudRate() const {
    return m_impl->baud;
}

bool TComm::isOpen() const {
    return m_impl->open;
}

void TComm::OpenPort() {
    CommPort &port = *m_impl;
    if (port.open)
        throw ECommsError("This serial port already opened");
    if (port.name.empty())
        throw ECommsError("Error opening serial port");

    const std::string device = DeviceForPortName(port.name);
    port.fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (port.fd < 0)
        fail(port, "Error opening serial port");
    // TIOCEXCL does not stop root, so the lock is what keeps a second opener out.
    if (flock(port.fd, LOCK_EX | LOCK_NB) != 0)
        fail(port, "Error opening serial port");
    if (!isatty(port.fd))
        fail(port, "File handle is not a comm handle ");
    (void)ioctl(port.fd, TIOCEXCL);

    port.stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (port.stopFd < 0)
        fail(port, "Unable to create event");

    (void)tcflush(port.fd, TCIOFLUSH);
    ApplyLineSettings(port.fd, port.baud);
    // Pseudo-terminals have no modem lines and refuse this; that is fine.
    const int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(port.fd, TIOCMBIS, &lines);

    port.stopping = false;
    port.rx.reset();
    port.tx.reset();
    try {
        port.reader = std::thread(ReadLoop, std::ref(port), std::cref(OnDataWaiting));
    } catch (const std::system_error &) {
        port.tx.stop();
        fail(port, "Unable to create read thread");
    }
    try {
        port.writer = std::thread(WriteLoop, std::ref(port));
    } catch (const std::system_error &) {
        signalStop(port);
        port.reader.join();
        fail(port, "Unable to create write thread");
    }
    port.open = true;
}

void TComm::ClosePort() {
    CommPort &port = *m_impl;
    if (!port.open)
        return;
    signalStop(port);
    port.reader.join();
    port.writer.join();
    (void)tcflush(port.fd, TCIOFLUSH);
    releaseDevice(port);
    port.open = false;
}

bool TComm::WritePortData(const std::uint8_t *data, std::uint16_t count) {
    if (!m_impl->open || count == 0)
        return false;
    return m_impl->tx.push(data, count);
}

std::size_t TComm::WriteRoom() const {
    return m_impl->open ? m_impl->tx.room() : 0;
}

std::size_t TComm::DeliverReceivedData() {
    return deliver(nullptr);
}

std::size_t TComm::DeliverReceivedData(std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    return deliver(&deadline);
}

std::size_t TComm::deliver(const std::chrono::steady_clock::time_point *deadline) {
    std::size_t delivered = 0;
    RxQueue::Chunk chunk;
    try {
        while (m_impl->rx.pop(chunk)) {
            ++delivered;
            if (OnReceiveData)
                OnReceiveData(this, chunk.data(), static_cast<std::uint16_t>(chunk.size()));
            if (deadline && std::chrono::steady_clock::now() >= *deadline) {
                if (m_impl->rx.rearm() && OnDataWaiting)
                    OnDataWaiting();
                break;
            }
        }
    } catch (...) {
        // The notice is still armed for the chunks behind this one; without a new one
        // nobody would ever drain them.
        if (m_impl->rx.rearm() && OnDataWaiting)
            OnDataWaiting();
        throw;
    }
    return delivered;
}

void TComm::setReceiveQueueLimit(std::size_t bytes) {
    m_impl->rx.setLimit(bytes);
}
