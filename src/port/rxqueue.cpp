// Received bytes on their way from the reader to the receiving thread: the chunk in the making,
// then whole chunks in read order.
#include "port/rxqueue.h"

#include <algorithm>

RxQueue::Pushed RxQueue::add(const std::uint8_t *data, std::size_t count, Clock::time_point at) {
    std::lock_guard lock(m_mutex);
    // Held for the receiver's next batch: the alarm is set for it below.
    if (endQuietOpenChunk(at) && m_armAlarm && at < m_holdUntil)
        m_ended = false;
    while (count > 0) {
        const std::size_t taken = std::min(count, kChunkMax - m_open.size());
        m_open.insert(m_open.end(), data, data + taken);
        data += taken;
        count -= taken;
        if (m_open.size() == kChunkMax)
            endOpenChunk(at, false);
    }
    m_lastByte = at;
    armAlarm();
    return pushed();
}

RxQueue::Pushed RxQueue::endChunk() {
    std::lock_guard lock(m_mutex);
    if (!m_open.empty())
        endOpenChunk(std::min(Clock::now(), m_lastByte + kGap), false);
    return pushed();
}

RxQueue::Pushed RxQueue::endQuietChunk(Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    (void)endQuietOpenChunk(now);
    return pushed();
}

std::optional<RxQueue::Clock::time_point> RxQueue::gapToWakeFor() {
    std::lock_guard lock(m_mutex);
    if (m_armAlarm || m_open.empty())
        return std::nullopt;
    return m_lastByte + kGap;
}

bool RxQueue::waitForRoom() {
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_stopped || m_bytes < m_limit; });
    return !m_stopped;
}

void RxQueue::setGapAlarm(std::function<void(Clock::time_point)> arm, Clock::duration batch) {
    std::lock_guard lock(m_mutex);
    m_armAlarm = std::move(arm);
    m_batchInterval = batch;
    m_alarmDue.reset();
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
    if (chunk.bytes.capacity() >= kChunkMax && m_used.size() < kSpareMax) {
        chunk.bytes.clear();
        m_used.push_back(std::move(chunk.bytes));
    }
    if (m_next == m_taken.size()) {
        m_taken.clear(); // moved from, all of them; the room stays
        m_next = 0;
        bool found = false;
        {
            std::lock_guard lock(m_mutex);
            while (!m_used.empty() && m_spare.size() < kSpareMax) {
                m_spare.push_back(std::move(m_used.back()));
                m_used.pop_back();
            }
            const Clock::time_point now = Clock::now();
            if (m_alarmDue && *m_alarmDue <= now)
                m_alarmDue.reset(); // it has rung
            (void)endQuietOpenChunk(now);
            m_ended = false; // whatever ended here is taken now, with no notice
            m_bytes -= m_delivered;
            m_taken.swap(m_chunks);
            found = !m_taken.empty();
            m_announced = found;
            // Only a stream of gap-ended chunks is taken in batches: a flood's own chunks end
            // by their size, and its last one must not wait for a batch.
            if (found && m_armAlarm && m_gapEndedTaken)
                m_holdUntil = now + m_batchInterval;
            m_gapEndedTaken = false;
            armAlarm(); // for the chunk still in the making: no earlier than the hold's end
        }
        if (m_delivered > 0)
            m_room.notify_all();
        m_delivered = 0;
        if (!found)
            return false;
    }
    chunk = std::move(m_taken[m_next++]);
    m_delivered += chunk.bytes.size();
    return true;
}

bool RxQueue::rearm() {
    std::lock_guard lock(m_mutex);
    m_announced = !m_chunks.empty() || m_next < m_taken.size();
    return m_announced;
}

void RxQueue::endOpenChunk(Clock::time_point endedAt, bool byGap) {
    m_gapEndedTaken = m_gapEndedTaken || byGap;
    m_bytes += m_open.size();
    m_chunks.push_back({std::move(m_open), endedAt});
    if (m_spare.empty()) {
        // Grows with its chunk: a whole chunk's room reserved would make each short chunk
        // that waits for a receiver that does not come hold 2 KB.
        m_open = {};
    } else {
        m_open = std::move(m_spare.back());
        m_spare.pop_back();
    }
    m_ended = true;
}

bool RxQueue::endQuietOpenChunk(Clock::time_point now) {
    if (m_open.empty() || now < m_lastByte + kGap)
        return false;
    endOpenChunk(m_lastByte + kGap, true);
    return true;
}

RxQueue::Pushed RxQueue::pushed() {
    const bool notify = m_ended && !m_announced;
    m_announced = m_announced || m_ended;
    m_ended = false;
    return {notify, m_bytes >= m_limit};
}

void RxQueue::armAlarm() {
    if (!m_armAlarm || m_open.empty())
        return;
    const Clock::time_point earliest = std::max(m_lastByte + kGap, m_holdUntil);
    if (m_alarmDue && *m_alarmDue >= earliest)
        return;
    m_alarmDue = earliest + kAlarmSlack;
    m_armAlarm(*m_alarmDue);
}
