// The reader and the writer of an open port.
#include "commimpl.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunkMax = 2048;
// A chunk ends after *more than* 30 ms without a byte.
constexpr auto kGap = std::chrono::milliseconds(30) + std::chrono::nanoseconds(1);
// Two notices are at least this far apart; a burst after a quiet spell is announced at once.
constexpr auto kNoticeSpacing = std::chrono::milliseconds(5);

timespec toTimespec(Clock::duration d) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// Waits for the device or the stop signal; a null timeout waits without limit.
// Returns the device's events, 0 on time-out, -1 when stopped or poll failed.
int waitFor(const CommPort &port, short events, const timespec *timeout) {
    for (;;) {
        pollfd fds[2] = {{port.fd, events, 0}, {port.stopFd, POLLIN, 0}};
        const int n = ppoll(fds, 2, timeout, nullptr);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || fds[1].revents != 0)
            return -1;
        return n == 0 ? 0 : fds[0].revents;
    }
}

bool writeWhole(CommPort &port, const TxQueue::Block &block) {
    std::size_t done = 0;
    while (done < block.size()) {
        if (port.stopping.load(std::memory_order_relaxed))
            return false;
        const ssize_t n = ::write(port.fd, block.data() + done, block.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN)
            return false;
        const int events = waitFor(port, POLLOUT, nullptr);
        if (events < 0 || (!(events & POLLOUT) && (events & (POLLERR | POLLHUP | POLLNVAL))))
            return false;
    }
    return true;
}

// Builds chunks from the driver's bytes and hands them over. Notices are spaced: while a
// stream flows, the receiver is woken at most every few ms and takes all waiting chunks at
// once, instead of paying a wake-up per 2048 bytes.
class Reader {
public:
    Reader(CommPort &port, const std::function<void()> &onWaiting)
        : m_port(port), m_onWaiting(onWaiting) {}

    void run() {
        // Best effort: without the privilege this fails, and the reader still never waits
        // for the receiver, so only its reaction time under load suffers.
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -5);

        bool mayRead = true; // false after a short read: the driver is empty, so wait first
        bool receiving = true;
        while (receiving && !m_port.stopping.load(std::memory_order_relaxed)) {
            if (mayRead) {
                const std::size_t wanted = m_buffer.size() - m_length;
                const ssize_t n = ::read(m_port.fd, m_buffer.data() + m_length, wanted);
                if (n > 0) {
                    m_length += static_cast<std::size_t>(n);
                    m_lastByte = Clock::now();
                    mayRead = static_cast<std::size_t>(n) == wanted;
                    while (receiving && m_length >= kChunkMax)
                        receiving = handOver(kChunkMax);
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n == 0 || errno != EAGAIN)
                    break; // the device is gone (0 or EIO): reception ends without a word
            }

            const auto now = Clock::now();
            if (m_length > 0 && now >= m_lastByte + kGap) {
                receiving = handOver(m_length);
                continue;
            }
            if (m_noticeOwed && now >= m_noticeDue) {
                announce();
                continue;
            }
            const int events = waitFor(m_port, POLLIN, timeoutFrom(now));
            if (events < 0)
                break;
            if (events != 0 && !(events & POLLIN))
                break; // POLLHUP or POLLERR with nothing left to read
            mayRead = events != 0;
        }
        // Bytes already taken from the driver are not lost, whatever ended reception, and
        // the receiver hears of every chunk.
        while (m_length > 0)
            (void)handOver(std::min(m_length, kChunkMax));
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
    // Queues the first `count` bytes as a chunk; false once the port is stopping.
    bool handOver(std::size_t count) {
        RxQueue::Chunk chunk(m_buffer.begin(),
                             m_buffer.begin() + static_cast<std::ptrdiff_t>(count));
        std::memmove(m_buffer.data(), m_buffer.data() + count, m_length - count);
        m_length -= count;
        const RxQueue::Pushed pushed = m_port.rx.push(std::move(chunk));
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
    const timespec *timeoutFrom(Clock::time_point now) {
        std::optional<Clock::time_point> until;
        if (m_length > 0)
            until = m_lastByte + kGap;
        if (m_noticeOwed && (!until || m_noticeDue < *until))
            until = m_noticeDue;
        if (!until)
            return nullptr;
        m_timeout = toTimespec(std::max(*until - now, Clock::duration::zero()));
        return &m_timeout;
    }

    CommPort &m_port;
    const std::function<void()> &m_onWaiting;
    // The chunk in the making, and room for as much again: reading what the driver holds in
    // one call, rather than stopping at each chunk's end, keeps pace with a plain read loop.
    std::array<std::uint8_t, 2 * kChunkMax> m_buffer{};
    std::size_t m_length = 0;
    Clock::time_point m_lastByte;
    bool m_noticeOwed = false;
    Clock::time_point m_noticeDue;
    Clock::time_point m_lastNotice; // the clock's epoch: the first notice is never held back
    timespec m_timeout{};
};

} // namespace

void ReadLoop(CommPort &port, const std::function<void()> &onWaiting) {
    Reader reader(port, onWaiting);
    try {
        reader.run();
    } catch (...) {
        // An exception leaving a thread would end the whole program.
        reader.settle();
    }
}

void WriteLoop(CommPort &port) {
    TxQueue::Block block;
    while (port.tx.take(block)) {
        const bool written = writeWhole(port, block);
        port.tx.release(block.size());
        if (!written) {
            // On close this is a no-op; after a refused write it ends transmission.
            port.tx.stop();
            return;
        }
    }
}
