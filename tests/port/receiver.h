// Plays the receiving UI thread: drains the port only when told that chunks wait.
#pragma once

#include "bytes.h"
#include "port/comm.h"
#include "pty.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

class Receiver {
public:
    explicit Receiver(TComm &port);

    // Waits for notices and drains on each until `count` bytes came or `patience` passed
    // without a notice. Only notices wake it, so a lost wake-up shows as missing bytes.
    bool waitForBytes(std::size_t count,
                      std::chrono::milliseconds patience = std::chrono::milliseconds(1000));
    // True when a notice arrives within `patience`; it is consumed.
    bool waitForNotice(std::chrono::milliseconds patience);

    [[nodiscard]] int notices() const;
    [[nodiscard]] Bytes bytes() const;

    std::vector<Bytes> chunks; // touched on the test's thread only, as the UI's state is

private:
    TComm &m_port;
    mutable std::mutex m_mutex;
    std::condition_variable m_noticed;
    int m_notices = 0;
    int m_unconsumed = 0;
};
