// Blocks waiting for the writer: bounded, so a stalled line cannot grow memory without end.
#include "port/txqueue.h"

// Passes blocks from push to a writer that alternates take and release, with one mutex over all
// state. Bytes count until release, not just until take: with a limit of 100 and 60 bytes in hand,
// a push of 41 is refused. The queue starts closed, so reset must come first.
bool TxQueue::push(const std::uint8_t *data, std::size_t count) {
    {
        std::lock_guard lock(m_mutex);
        // Subtracting cannot wrap while m_bytes stays within m_limit; m_bytes + count could.
        if (m_closed || count > m_limit - m_bytes)
            return false;
        m_blocks.emplace_back(data, data + count);
        m_bytes += count;
    }
    m_ready.notify_one();
    return true;
}

std::size_t TxQueue::room() {
    std::lock_guard lock(m_mutex);
    return m_closed ? 0 : m_limit - m_bytes;
}

bool TxQueue::stopped() {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

bool TxQueue::take(Block &block) {
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_closed || !m_blocks.empty(); });
    if (m_closed)
        return false;
    block = std::move(m_blocks.front());
    m_blocks.pop_front();
    return true;
}

void TxQueue::release(std::size_t count) {
    std::lock_guard lock(m_mutex);
    if (!m_closed) // stop has already forgotten every byte
        m_bytes -= count;
}

void TxQueue::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_blocks.clear();
        m_bytes = 0;
    }
    m_ready.notify_all();
}

void TxQueue::reset() {
    std::lock_guard lock(m_mutex);
    m_closed = false;
    m_blocks.clear();
    m_bytes = 0;
}
