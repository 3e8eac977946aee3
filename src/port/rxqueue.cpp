// Received chunks on their way from the reader to the receiving thread, in read order.
#include "rxqueue.h"

bool RxQueue::push(Chunk chunk) {
    std::lock_guard lock(m_mutex);
    m_bytes += chunk.size();
    m_chunks.push_back(std::move(chunk));
    const bool notify = !m_announced;
    m_announced = true;
    return notify;
}

bool RxQueue::atLimit() {
    std::lock_guard lock(m_mutex);
    return m_bytes >= m_limit;
}

bool RxQueue::waitForRoom() {
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_stopped || m_bytes < m_limit; });
    return !m_stopped;
}

void RxQueue::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_room.notify_all();
}

void RxQueue::reset() {
    std::lock_guard lock(m_mutex);
    m_stopped = false;
}

void RxQueue::setLimit(std::size_t bytes) {
    {
        std::lock_guard lock(m_mutex);
        m_limit = bytes;
    }
    m_room.notify_all();
}

bool RxQueue::pop(Chunk &chunk) {
    {
        std::lock_guard lock(m_mutex);
        if (m_chunks.empty()) {
            m_announced = false;
            return false;
        }
        chunk = std::move(m_chunks.front());
        m_chunks.pop_front();
        m_bytes -= chunk.size();
    }
    m_room.notify_all();
    return true;
}

bool RxQueue::rearm() {
    std::lock_guard lock(m_mutex);
    m_announced = !m_chunks.empty();
    return m_announced;
}
