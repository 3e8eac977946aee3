// The serial port object: open, close, speed, writes and the hand-over of received chunks.
#include "port/comm.h"

#include "port/commimpl.h"
#include "port/portlist.h"

#include <system_error>

namespace {

// The driver's input and output queues, each.
constexpr std::size_t kDriverQueueBytes = 4096;

// Called with the reader running, and the writer too when closing. The flag is set before the
// wake-ups, so a thread they release can already find it true.
void signalStop(CommPort &port) {
    port.stopping = true;
    port.device.signalStop();
    port.rx.stop();
    port.tx.stop();
}

// The reason is the caller's to take first: closing the device may change the system's error.
[[noreturn]] void fail(CommPort &port, const char *message, const std::string &device,
                       std::string reason) {
    port.device.close();
    throw ECommsError(message, device, std::move(reason));
}

} // namespace

// Adds nothing to CommPort: it only completes the type the header declares, while the thread loops
// work on the plain CommPort.
struct TComm::Impl : CommPort {};

TComm::TComm() : m_impl(std::make_unique<Impl>()) {}

// Destroying a std::thread that is still joinable ends the program, so both must be joined before
// the members go.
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
    if (baud == port.line.baud)
        return;
    // Stored before the device is asked, and its answer is dropped: BaudRate returns the new speed
    // even after a refusal, and the next open passes it to the device again.
    port.line.baud = baud;
    if (port.open)
        (void)port.device.setLine(port.line);
}

std::uint32_t TComm::BaudRate() const {
    return m_impl->line.baud;
}

void TComm::setLineSettings(const LineSettings &settings) {
    CommPort &port = *m_impl;
    if (settings.dataBits < 5 || settings.dataBits > 8)
        throw ECommsError("The line settings " + DescribeLine(settings) + " are not valid");
    // Settings equal to the stored ones skip the device. The throw comes before the assignment
    // below, so the message can still name the old settings and they stay in force.
    if (port.open && settings != port.line && !port.device.setLine(settings))
        throw ECommsError("The device on " + port.name + " refused the line settings " +
                          DescribeLine(settings) + "; the line stays at " +
                          DescribeLine(port.line));
    port.line = settings;
}

LineSettings TComm::lineSettings() const {
    return m_impl->line;
}

bool TComm::setModemLine(ModemLine line, bool raised) {
    CommPort &port = *m_impl;
    (line == ModemLine::Dtr ? port.dtr : port.rts) = raised;
    // The choice is already stored at this point, so a false result does not undo it: OpenPort
    // hands it to the device at the next open.
    return port.open && port.device.setModemLine(line, raised);
}

bool TComm::modemLine(ModemLine line) const {
    return line == ModemLine::Dtr ? m_impl->dtr : m_impl->rts;
}

bool TComm::setBreak(bool on) {
    CommPort &port = *m_impl;
    if (!port.open || !port.device.setBreak(on))
        return false;
    // Recorded only once the device has agreed, because ClosePort relies on it to decide whether a
    // break must be ended.
    port.inBreak = on;
    return true;
}

std::optional<ModemInputs> TComm::modemInputs() const {
    if (!m_impl->open)
        return std::nullopt;
    return m_impl->device.modemInputs();
}

bool TComm::isOpen() const {
    return m_impl->open;
}

void TComm::OpenPort() {
    CommPort &port = *m_impl;
    if (port.open)
        throw ECommsError("This serial port already opened");
    if (port.name.empty())
        throw ECommsError("Error opening serial port", "", "No port is selected");
    CommDevice &device = port.device;
    const std::string path = DeviceForPortName(port.name);
    if (!device.open(path))
        fail(port, "Error opening serial port", path, device.failureReason());
    if (!device.isCharDevice())
        fail(port, "File handle is not a comm handle ", path, "Not a serial device");
    if (!device.setupQueues(kDriverQueueBytes))
        fail(port, "Cannot setup comm buffer", path, device.failureReason());
    if (!device.createStopSignal())
        fail(port, "Unable to create event", path, device.failureReason());
    // Must come before the threads: it drops what the driver holds, which would otherwise include
    // bytes the reader should get or the writer has just sent.
    device.start(port.line, port.dtr, port.rts);

    // An earlier ClosePort left the flag set and both queues stopped, so this is undone before a
    // new thread can look at them.
    port.stopping = false;
    port.rx.reset();
    port.tx.reset();
    try {
        // The thread gets references to the two callbacks, not copies, so they must not be
        // reassigned while it runs.
        port.reader = std::thread(ReadLoop, std::ref(port), std::cref(OnDataWaiting),
                                  std::cref(OnDeviceGone));
    } catch (const std::system_error &e) {
        port.tx.stop();
        fail(port, "Unable to create read thread", path, e.code().message());
    }
    try {
        port.writer = std::thread(WriteLoop, std::ref(port));
    } catch (const std::system_error &e) {
        // The reader is already running on this device, so it has to be stopped and joined before
        // fail closes the device under it.
        signalStop(port);
        port.reader.join();
        fail(port, "Unable to create write thread", path, e.code().message());
    }
    // Set last, so every failed open leaves the port closed and OpenPort can be called again.
    port.open = true;
}

void TComm::ClosePort() {
    CommPort &port = *m_impl;
    if (!port.open)
        return;
    // Order matters: the threads use the device until they are joined, and dropping the driver's
    // data and ending a break both need it still open.
    signalStop(port);
    port.reader.join();
    port.writer.join();
    port.device.discard();
    // A break left on would outlive us and hold the line for the next program.
    if (port.inBreak)
        (void)port.device.setBreak(false);
    port.inBreak = false;
    port.device.close();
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

bool TComm::WriteFailed() const {
    // ClosePort stops this queue too but then clears open, so on an open port a stopped queue
    // means a failed write.
    return m_impl->open && m_impl->tx.stopped();
}

std::uint64_t TComm::WrittenBytes() const {
    // Relaxed is enough for a plain count: it says nothing about other data, and a running writer
    // may already be further on.
    return m_impl->written.load(std::memory_order_relaxed);
}

std::uint64_t TComm::ReceivedBytes() const {
    return m_impl->received.load(std::memory_order_relaxed);
}

std::optional<std::intptr_t> TComm::WatchGapEnds(std::chrono::milliseconds batch) {
    CommPort &port = *m_impl;
    const std::optional<std::intptr_t> alarm = port.device.gapAlarm();
    if (alarm)
        port.rx.setGapAlarm(
            [&device = port.device](CommDevice::Clock::time_point due) { device.armGapAlarm(due); },
            batch);
    return alarm;
}

std::chrono::steady_clock::time_point TComm::ChunkEndedAt() const {
    return m_impl->chunkEndedAt;
}

std::size_t TComm::DeliverReceivedData() {
    return deliver(nullptr);
}

std::size_t TComm::DeliverReceivedData(std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    return deliver(&deadline);
}

// Hands over chunks until the queue has none ready or the deadline has passed; a null deadline
// means no limit. The time is checked after each handler call, so even a budget of zero delivers
// one waiting chunk. With 10 ms and a handler that takes 4 ms, the checks fall at 4, 8 and 12 ms,
// and it stops after the third chunk.
std::size_t TComm::deliver(const std::chrono::steady_clock::time_point *deadline) {
    // Before the queue looks at the chunk in the making: a ring after this wakes us again.
    m_impl->device.clearGapAlarm();
    std::size_t delivered = 0;
    RxQueue::Chunk chunk;
    try {
        while (m_impl->rx.pop(chunk)) {
            ++delivered;
            // Set before the handler runs, so that ChunkEndedAt answers for this chunk; a nested
            // delivery overwrites it.
            m_impl->chunkEndedAt = chunk.endedAt;
            // Without a handler the chunk is still taken from the queue and counted, and its bytes
            // are dropped.
            if (OnReceiveData)
                OnReceiveData(this, chunk.bytes.data(),
                              static_cast<std::uint16_t>(chunk.bytes.size()));
            if (deadline && std::chrono::steady_clock::now() >= *deadline) {
                // Leaving early means no drain found the queue empty, so the reader would not
                // raise the notice again by itself. It is raised here, on the receiving thread.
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
        // The chunk whose handler threw has already left the queue, so the next call goes on with
        // the one behind it.
        throw;
    }
    return delivered;
}

void TComm::setReceiveQueueLimit(std::size_t bytes) {
    m_impl->rx.setLimit(bytes);
}
