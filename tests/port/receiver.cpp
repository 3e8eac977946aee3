// Plays the receiving UI thread: drains the port only when told that chunks wait.
#include "receiver.h"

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

bool Receiver::waitForNotice(std::chrono::milliseconds patience) {
    std::unique_lock lock(m_mutex);
    if (!m_noticed.wait_for(lock, patience, [this] { return m_unconsumed > 0; }))
        return false;
    --m_unconsumed;
    return true;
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
