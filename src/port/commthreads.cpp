// The reader and the writer of an open port.
#include "commimpl.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunkMax = 2048;
// A chunk ends after *more than* 30 ms without a byte.
constexpr auto kGap = std::chrono::milliseconds(30) + std::chrono::nanoseconds(1);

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

} // namespace

void ReadLoop(CommPort &port, const std::function<void()> &onWaiting) {
    // Best effort: without the privilege this fails, and the reader still never waits for
    // the receiver, so only its reaction time under load suffers.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -5);

    RxQueue::Chunk chunk(kChunkMax);
    std::size_t length = 0;
    Clock::time_point lastByte;

    const auto handOver = [&] {
        chunk.resize(length);
        if (port.rx.push(std::move(chunk)) && onWaiting)
            onWaiting();
        chunk = RxQueue::Chunk(kChunkMax);
        length = 0;
        return port.rx.waitForRoom();
    };

    bool receiving = true;
    while (receiving && !port.stopping.load(std::memory_order_relaxed)) {
        const ssize_t n = ::read(port.fd, chunk.data() + length, kChunkMax - length);
        if (n > 0) {
            length += static_cast<std::size_t>(n);
            lastByte = Clock::now();
            if (length == kChunkMax)
                receiving = handOver();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN)
            break; // the device is gone (0 or EIO): reception ends without a word

        timespec left{};
        if (length > 0) {
            const auto remaining = lastByte + kGap - Clock::now();
            if (remaining <= Clock::duration::zero()) {
                receiving = handOver();
                continue;
            }
            left = toTimespec(remaining);
        }
        const int events = waitFor(port, POLLIN, length > 0 ? &left : nullptr);
        if (events < 0)
            break;
        if (events != 0 && !(events & POLLIN))
            break; // POLLHUP or POLLERR with nothing left to read
    }
    // Bytes already taken from the driver are not lost, whatever ended reception.
    if (length > 0)
        (void)handOver();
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
