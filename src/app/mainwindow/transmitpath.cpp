// The main window's transmit path: the sends to the port and the auto-send countdown.
#include "app/mainwindow/transmitpath.h"
#include "app/kit/refusedsend.h"
#include "port/comm.h"

#include <utility>

TransmitPath::TransmitPath(TComm &port, std::function<void()> autoSend,
                           std::function<void()> totalChanged)
    : m_port(port), m_autoSend(std::move(autoSend)), m_totalChanged(std::move(totalChanged)) {}

bool TransmitPath::send(std::string_view bytes) {
    if (bytes.empty() || (m_hold && m_hold()))
        return false;
    if (!m_port.isOpen())
        return false;
    // Pieces refused halfway would tear the send on the line: it must fit as a whole.
    if (bytes.size() > m_port.WriteRoom()) {
        ReportRefusedSend(QStringLiteral("Tx"), m_port, bytes.size());
        return false;
    }
    // More than TxBuffer holds goes out whole and in order, one buffer at a time.
    std::uint32_t sent = 0;
    bool written = true;
    for (std::size_t next = 0; next < bytes.size();) {
        TxLength = 0;
        while (next < bytes.size() && TxLength < TxBuffer.size())
            TxBuffer[TxLength++] = static_cast<std::uint8_t>(bytes[next++]);
        written = m_port.WritePortData(TxBuffer.data(), TxLength);
        if (!written)
            break; // the line failed: nothing more goes out until the port opens again
        sent += TxLength;
    }
    // A signed 32-bit count that wraps, never undefined.
    TxByteTotal = static_cast<std::int32_t>(static_cast<std::uint32_t>(TxByteTotal) + sent);
    m_totalChanged();
    return written;
}

void TransmitPath::clearTotal() {
    TxByteTotal = 0;
    m_totalChanged();
}

void TransmitPath::startAutoTx(std::int32_t period) {
    AutoTxCountdown = period;
    AutoTxPeriod = period;
    m_autoTxClock.restart(TickClock::Clock::now());
}

void TransmitPath::advance(std::int64_t ticks) {
    const CountdownStep step = AdvanceCountdown(AutoTxCountdown, AutoTxPeriod, ticks);
    if (step.send) {
        AutoTxCountdown = 0; // a send that fails leaves auto-send stopped, as a tick did
        m_autoSend();
    }
    AutoTxCountdown = step.countdown;
}

void TransmitPath::advanceByClock() {
    advance(m_autoTxClock.ticksSince(TickClock::Clock::now()));
}

std::optional<std::chrono::milliseconds> TransmitPath::untilNextSend() const {
    // Restarting the timer after each send would lose the send's time and the timer's
    // lateness from every period; the clock's due time loses neither.
    if (AutoTxCountdown == 0)
        return std::nullopt;
    return m_autoTxClock.untilTicks(AutoTxCountdown, TickClock::Clock::now());
}
