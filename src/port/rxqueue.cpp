// Received chunks on their way from the reader to the receiving thread, in read order.
#include "port/rxqueue.h"

RxQueue::Pushed RxQueue::push(Chunk chunk) {
    std::lock_guard lock(m_mutex);
    m_bytes += chunk.size();
    m_chunks.push_back(std::move(chunk));
    const bool notify = !m_announced;
    m_announced = true;
    return {notify, m_bytes >= m_limit};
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
    if (m_batch.empty()) {
        bool found = false;
        {
            std::lock_guard lock(m_mutex);
            m_bytes -= m_delivered;
            m_batch.swap(m_chunks);
            found = !m_batch.empty();
            m_announced = found;
        }
        if (m_delivered > 0)
            m_room.notify_all();
        m_delivered = 0;
        if (!found)
            return false;
    }
    chunk = std::move(m_batch.front());
    m_batch.pop_front();
    m_delivered += chunk.size();
    return true;
}

bool RxQueue::rearm() {
    std::lock_guard lock(m_mutex);
    m_announced = !m_chunks.empty() || !m_batch.empty();
    return m_announced;
}
