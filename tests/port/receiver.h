// Plays the receiving UI thread: drains the port only when told that chunks wait, or, when it
// watches the port's gap alarm, when the alarm rings.
#pragma once

#include "bytes.h"
#include "port/comm.h"
#include "pty.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

class Receiver {
public:
    explicit Receiver(TComm &port);

    // Before the port opens: watch its gap alarm as an event loop would, taking gap-ended chunks
    // at most once per `batch` while they keep coming. Its handle; none where the port has no
    // alarm.
    std::optional<std::intptr_t> watchGapEnds(std::chrono::milliseconds batch);

    // Waits for notices and drains on each until `count` bytes came or `patience` passed
    // without a notice. Only notices wake it, so a lost wake-up shows as missing bytes.
    bool waitForBytes(std::size_t count,
                      std::chrono::milliseconds patience = std::chrono::milliseconds(1000));
    // True when a notice arrives or the alarm rings within `patience`; a notice is consumed,
    // a ring lasts until the next drain (POSIX) or is taken by the look (Windows).
    bool waitForNotice(std::chrono::milliseconds patience);

    [[nodiscard]] int notices() const; // OnDataWaiting's, not the alarm's
    [[nodiscard]] Bytes bytes() const;

    std::vector<Bytes> chunks; // touched on the test's thread only, as the UI's state is

private:
    TComm &m_port;
    mutable std::mutex m_mutex;
    std::condition_variable m_noticed;
    int m_notices = 0;
    int m_unconsumed = 0;
    std::optional<std::intptr_t> m_gapAlarm;
};
