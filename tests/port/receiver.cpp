// Plays the receiving UI thread: drains the port only when told that chunks wait, or, when it
// watches the port's gap alarm, when the alarm rings.
#include "receiver.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#endif

namespace {

bool rung(std::intptr_t alarm) {
#ifdef _WIN32
    // An auto-reset timer: the look takes the ring, as an event loop's wait would.
    return WaitForSingleObject(reinterpret_cast<HANDLE>(alarm), 0) == WAIT_OBJECT_0;
#else
    pollfd ready{static_cast<int>(alarm), POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1;
#endif
}

} // namespace

Receiver::Receiver(TComm &port) : m_port(port) {
    port.OnReceiveData = [this](TComm *, const std::uint8_t *buffer, std::uint16_t length) {
        chunks.emplace_back(buffer, buffer + length);
    };
    port.OnDataWaiting = [this] {
        {
            std::lock_guard lock(m_mutex);
            ++m_notices;
            ++m_unconsumed;
        }
        m_noticed.notify_all();
    };
}

std::optional<std::intptr_t> Receiver::watchGapEnds(std::chrono::milliseconds batch) {
    m_gapAlarm = m_port.WatchGapEnds(batch);
    return m_gapAlarm;
}

bool Receiver::waitForNotice(std::chrono::milliseconds patience) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_unconsumed > 0) {
            --m_unconsumed;
            return true;
        }
        if (m_gapAlarm && rung(*m_gapAlarm))
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // An event loop would wait on both at once; looking at the alarm each ms does as well.
        m_noticed.wait_for(
            lock, m_gapAlarm ? std::min<std::chrono::steady_clock::duration>(1ms, deadline - now)
                             : deadline - now);
    }
}

bool Receiver::waitForBytes(std::size_t count, std::chrono::milliseconds patience) {
    while (bytes().size() < count) {
        if (!waitForNotice(patience))
            return false;
        m_port.DeliverReceivedData();
    }
    return true;
}

int Receiver::notices() const {
    std::lock_guard lock(m_mutex);
    return m_notices;
}

Bytes Receiver::bytes() const {
    Bytes all;
    for (const auto &chunk : chunks)
        all.insert(all.end(), chunk.begin(), chunk.end());
    return all;
}
