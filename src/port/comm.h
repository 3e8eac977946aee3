// The serial port object: the system's device underneath, a reader and a writer while open.
#pragma once

#include "core/exception.h"
#include "port/linesettings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class ECommsError : public Exception {
public:
    using Exception::Exception;
    // A failed open: beside the program's fixed message, the device it tried and why the system
    // refused, for the user to act on.
    ECommsError(const std::string &message, std::string device, std::string reason)
        : Exception(message), m_device(std::move(device)), m_reason(std::move(reason)) {}

    [[nodiscard]] const std::string &device() const { return m_device; } // empty: none chosen
    [[nodiscard]] const std::string &reason() const { return m_reason; } // empty: no open failed

private:
    std::string m_device;
    std::string m_reason;
};

class TComm {
public:
    // Bytes WritePortData may hold for the writer; beyond it a call returns false.
    static constexpr std::size_t kWriteQueueLimit = std::size_t{4} << 20;
    // Undelivered received bytes at which the reader pauses until the receiver catches up.
    static constexpr std::size_t kReceiveQueueLimit = std::size_t{16} << 20;

    // Runs on the thread that calls DeliverReceivedData, once per chunk of 1 to 2048 bytes.
    using TReceiveDataEvent =
        std::function<void(TComm *sender, const std::uint8_t *buffer, std::uint16_t bufferLength)>;

    TComm();
    ~TComm(); // closes the port; no thread outlives the object
    TComm(const TComm &) = delete;
    TComm &operator=(const TComm &) = delete;

    // Only stored; used by the next OpenPort, which opens DeviceForPortName of it.
    void setCommName(const std::string &name);
    [[nodiscard]] std::string CommName() const;

    // A new value applies at once while open; the same value does nothing.
    void setBaudRate(std::uint32_t baud);
    [[nodiscard]] std::uint32_t BaudRate() const;

    // Framing, flow control and the speed as one block, BaudRate included. Only stored while
    // closed; while open applied at once, and a block the device does not take (a speed of 0
    // included) throws ECommsError saying so, with the line and these settings left as they
    // were. Unlike setBaudRate, whose refusals stay silent. Data bits beyond 5 to 8 throw.
    void setLineSettings(const LineSettings &settings);
    [[nodiscard]] LineSettings lineSettings() const;

    // DTR and RTS are raised unless lowered here; the choice holds for later opens too. While
    // open it is set at once; false when the device has no such line (a pseudo-terminal).
    bool setModemLine(ModemLine line, bool raised);
    [[nodiscard]] bool modemLine(ModemLine line) const;
    // Holds the line in the break state until called with false; false when closed or refused.
    bool setBreak(bool on);
    // None while closed or where the device does not report its input lines.
    [[nodiscard]] std::optional<ModemInputs> modemInputs() const;

    void OpenPort();  // throws ECommsError
    void ClosePort(); // never throws; returns once both threads have stopped
    [[nodiscard]] bool isOpen() const;

    // Copies and queues; false when closed, for a count of 0, after a failed write, or
    // when the writer's queue is full.
    bool WritePortData(const std::uint8_t *data, std::uint16_t count);
    // Bytes WritePortData would take now, in one call or several; 0 when closed or after a
    // failed write. Between calls from one thread it can only grow, as the writer frees room,
    // so a send that fits goes out whole.
    [[nodiscard]] std::size_t WriteRoom() const;
    // While open: a write failed (the device refused it or went away), and nothing more goes
    // out until the port is opened again.
    [[nodiscard]] bool WriteFailed() const;
    // For tests: the bytes the writer has handed to the device, over every open, which is what
    // a send that was cut short really put on the line.
    [[nodiscard]] std::uint64_t WrittenBytes() const;
    // For tests: the bytes the reader has taken from the device, over every open, whether
    // delivered yet or not.
    [[nodiscard]] std::uint64_t ReceivedBytes() const;

    TReceiveDataEvent OnReceiveData;

    // Called from the reader thread when chunks start waiting; the owner then arranges a
    // call of DeliverReceivedData on its own thread (e.g. a queued Qt invocation). Raised
    // once until a drain finds nothing left, and at most every few ms while a stream flows,
    // so a flood costs a handful of events. After a handler threw out of
    // DeliverReceivedData it is raised again on that thread for the chunks still waiting.
    // Assign it before OpenPort: the reader reads it while the port is open.
    std::function<void()> OnDataWaiting;

    // For the receiving thread's event loop to watch, so that the reader need not wake at each
    // chunk's 30 ms gap: a descriptor that turns readable (POSIX), or an auto-reset waitable
    // timer's handle that turns signalled (Windows), when a chunk may have ended by its gap.
    // Asking for it is a promise: the owner calls DeliverReceivedData each time it is ready,
    // and OnDataWaiting is then no longer raised for chunks that end by their gap, only for
    // the others. While such chunks keep coming they are handed over at most once per `batch`
    // (a view that draws a few times a second needs them no sooner); ChunkEndedAt still tells
    // when each came. Ask before OpenPort. None where the system gave no such timer; the
    // reader then ends those chunks and raises OnDataWaiting for them as before.
    [[nodiscard]] std::optional<std::intptr_t> WatchGapEnds(std::chrono::milliseconds batch);

    // Within OnReceiveData, before any nested DeliverReceivedData: when the chunk ended, at the
    // end of its gap or at the read that filled it.
    [[nodiscard]] std::chrono::steady_clock::time_point ChunkEndedAt() const;

    // Called from the reader thread, once, when reception ends because the device went away
    // (unplugged, rebooted); never for ClosePort. Assign it before OpenPort. The port stays
    // open: the owner decides whether to close it.
    std::function<void()> OnDeviceGone;

    // Raises OnReceiveData for every waiting chunk, in read order. Returns how many.
    std::size_t DeliverReceivedData();
    // The same, but once budget has passed with chunks still waiting it stops and raises
    // OnDataWaiting for them: while the line outpaces the receiver a drain would otherwise
    // never end, and the receiving thread's other events would wait behind it.
    std::size_t DeliverReceivedData(std::chrono::steady_clock::duration budget);

    // For tests that need the receive bound without pushing megabytes through a line.
    void setReceiveQueueLimit(std::size_t bytes);

private:
    std::size_t deliver(const std::chrono::steady_clock::time_point *deadline);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
