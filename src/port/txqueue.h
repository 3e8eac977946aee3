// Blocks waiting for the writer: bounded, so a stalled line cannot grow memory without end.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class TxQueue {
public:
    using Block = std::vector<std::uint8_t>;

    explicit TxQueue(std::size_t limit) : m_limit(limit) {}

    // False when stopped, failed, or when the block would take the queued bytes past the limit.
    [[nodiscard]] bool push(const std::uint8_t *data, std::size_t count);
    // What push would take now; 0 when stopped or failed.
    [[nodiscard]] std::size_t room();
    // True from stop (a close, or a write the line refused) until reset.
    [[nodiscard]] bool stopped();

    // Writer side: waits for the next block; false once stopped or failed.
    [[nodiscard]] bool take(Block &block);
    // Writer side: the block taken last is written or dropped; its bytes no longer count.
    void release(std::size_t count);
    // Drops every block and takes no more: on close, and when the line refused a write.
    void stop();
    void reset(); // a new open: empty, taking blocks again

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Block> m_blocks;
    std::size_t m_bytes = 0; // queued plus the block in hand
    std::size_t m_limit;
    bool m_closed = true;
};
