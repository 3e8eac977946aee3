// The main window's transmit path: every send to the port, its count, and auto-send's timing.
#pragma once

#include "core/autotx.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

class TComm;

class TransmitPath {
public:
    static constexpr std::size_t kTxBufferSize = 2049;

    // `autoSend` makes one automatic send when the countdown runs out (it sends through send()
    // as every other sender does); `totalChanged` runs whenever TxByteTotal has changed.
    TransmitPath(TComm &port, std::function<void()> autoSend, std::function<void()> totalChanged);
    TransmitPath(const TransmitPath &) = delete;
    TransmitPath &operator=(const TransmitPath &) = delete;

    // Every send goes through here, whoever makes it. Nothing goes out while the port is
    // closed; a send the port's write queue cannot take whole is refused whole, with a notice,
    // so no half command reaches the device. What goes out is queued in
    // order, at most TxBuffer's size at a time, and counted. Returns whether it was queued.
    bool send(std::string_view bytes);
    // Asked before every send: true refuses it, the holder having told the user why (the
    // device is away and the port waits to reopen it).
    void setHold(std::function<bool()> hold) { m_hold = std::move(hold); }

    // ClearTx.
    void clearTotal();
    [[nodiscard]] std::int32_t txByteTotal() const { return TxByteTotal; }

    // A period taken from the field: both the countdown and the period; 0 stops auto-send.
    void startAutoTx(std::int32_t period);
    // `ticks` ticks of the 1 ms clock at once; at most one send.
    void advance(std::int64_t ticks);
    // Advances by the ticks the steady clock counted since the last call.
    void advanceByClock();
    // When the timer must wake next; none while auto-send is off.
    [[nodiscard]] std::optional<std::chrono::milliseconds> untilNextSend() const;
    [[nodiscard]] std::int32_t autoTxCountdown() const { return AutoTxCountdown; }
    [[nodiscard]] std::int32_t autoTxPeriod() const { return AutoTxPeriod; }

private:
    TComm &m_port;
    std::function<void()> m_autoSend;
    std::function<void()> m_totalChanged;
    std::function<bool()> m_hold;
    std::array<std::uint8_t, kTxBufferSize> TxBuffer{};
    std::uint16_t TxLength = 0;
    std::int32_t TxByteTotal = 0;
    std::int32_t AutoTxCountdown = 0; // ticks until the next send; 0: auto-send is off
    std::int32_t AutoTxPeriod = 0;
    TickClock m_autoTxClock; // restarted when the period is taken
};
