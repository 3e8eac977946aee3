// The reader and the writer of an open port.
#include "port/commimpl.h"

#include <chrono>
#include <optional>
#include <vector>

namespace {

using Clock = RxQueue::Clock;

// Two notices are at least this far apart; a burst after a quiet spell is announced at once.
constexpr auto kNoticeSpacing = std::chrono::milliseconds(5);

// Hands the driver's bytes to the queue, which makes the chunks, and tells the receiver.
// Notices are spaced: while a stream flows, the receiver is woken at most every few ms and
// takes all waiting chunks at once, instead of paying a wake-up per 2048 bytes.
class Reader {
public:
    Reader(CommPort &port, const std::function<void()> &onWaiting)
        : m_port(port), m_onWaiting(onWaiting) {}

    [[nodiscard]] bool deviceGone() const { return m_gone; }

    void run() {
        CommDevice::raiseThreadPriority();
        bool receiving = true;
        while (receiving && !m_port.stopping.load(std::memory_order_relaxed)) {
            const auto now = Clock::now();
            const std::optional<Clock::time_point> gapEnd = m_port.rx.gapToWakeFor();
            if (gapEnd && now >= *gapEnd) {
                receiving = handOver(m_port.rx.endQuietChunk(now));
                continue;
            }
            if (m_noticeOwed && now >= m_noticeDue) {
                announce();
                continue;
            }
            const CommDevice::Read read =
                m_port.device.read(m_buffer.data(), m_buffer.size(), timeoutFrom(now, gapEnd));
            if (read.status == CommDevice::Status::Data) {
                m_port.received.fetch_add(read.count, std::memory_order_relaxed);
                receiving = handOver(m_port.rx.add(m_buffer.data(), read.count, Clock::now()));
            } else if (read.status != CommDevice::Status::TimedOut) {
                // Stopped, or the device is gone: reception ends, and only the owner hears.
                m_gone = read.status == CommDevice::Status::Gone;
                break;
            }
        }
        // Bytes already taken from the driver are not lost, whatever ended reception, and
        // the receiver hears of every chunk.
        (void)handOver(m_port.rx.endChunk());
        if (m_noticeOwed)
            announce();
    }

    // After run threw (no memory for a chunk, or a throwing notice): reception ends as after
    // a failed read, but the chunks already queued must still be announced.
    void settle() noexcept {
        try {
            if (m_noticeOwed)
                announce();
        } catch (...) {
        }
    }

private:
    // After the queue took bytes or ended a chunk; false once the port is stopping.
    bool handOver(RxQueue::Pushed pushed) {
        if (pushed.notify) {
            m_noticeOwed = true;
            m_noticeDue = m_lastNotice + kNoticeSpacing;
        }
        // Never pause at the bound with a notice held back: the receiver would never come.
        if (m_noticeOwed && (pushed.full || Clock::now() >= m_noticeDue))
            announce();
        return !pushed.full || m_port.rx.waitForRoom();
    }

    void announce() {
        m_noticeOwed = false;
        m_lastNotice = Clock::now();
        if (m_onWaiting)
            m_onWaiting();
    }

    // Until the chunk's gap ends or the held-back notice is due; without limit when neither.
    std::optional<Clock::duration> timeoutFrom(Clock::time_point now,
                                               std::optional<Clock::time_point> until) const {
        if (m_noticeOwed && (!until || m_noticeDue < *until))
            until = m_noticeDue;
        if (!until)
            return std::nullopt;
        return *until - now;
    }

    CommPort &m_port;
    const std::function<void()> &m_onWaiting;
    // As much as a plain read loop takes at once. A pty's driver hands over 4 KB at a time
    // but refills while a read copies, so a read with room to spare takes more per wake-up
    // than one that stops at 4 KB and then reads again for the few bytes behind.
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(std::size_t{64} << 10);
    bool m_noticeOwed = false;
    Clock::time_point m_noticeDue;
    Clock::time_point m_lastNotice; // the clock's epoch: the first notice is never held back
    bool m_gone = false;
};

} // namespace

void ReadLoop(CommPort &port, const std::function<void()> &onWaiting,
              const std::function<void()> &onGone) {
    Reader reader(port, onWaiting);
    try {
        reader.run();
    } catch (...) {
        // An exception leaving a thread would end the whole program.
        reader.settle();
    }
    // A stop that raced the loss is a close: the owner asked for the quiet.
    if (reader.deviceGone() && onGone && !port.stopping.load()) {
        try {
            onGone();
        } catch (...) {
            // Nothing may leave the thread; reception has ended either way.
        }
    }
}

void WriteLoop(CommPort &port) {
    TxQueue::Block block;
    while (port.tx.take(block)) {
        const bool written = port.device.write(block.data(), block.size());
        if (written) // before the room it frees, so a sender never sees room without the count
            port.written.fetch_add(block.size(), std::memory_order_relaxed);
        port.tx.release(block.size());
        if (!written) {
            // On close this is a no-op; after a refused write it ends transmission.
            port.tx.stop();
            return;
        }
    }
}
