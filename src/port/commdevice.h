// The platform's side of a port: the device, its stop signal, and raw reads and writes.
#pragma once

#include "port/linesettings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One object per port object, reused from open to open. The open steps are separate so that
// the port object checks them in its own order and raises its own message for each.
class CommDevice {
public:
    using Clock = std::chrono::steady_clock;

    CommDevice();
    ~CommDevice();
    CommDevice(const CommDevice &) = delete;
    CommDevice &operator=(const CommDevice &) = delete;

    // The open steps, in the order the port object takes them; each is false on failure.
    [[nodiscard]] bool open(const std::string &device); // exclusive, for reading and writing
    [[nodiscard]] bool isCharDevice() const;
    [[nodiscard]] bool setupQueues(std::size_t bytes); // the driver's input and output queues
    [[nodiscard]] bool createStopSignal();
    // Why the last of the steps above that failed did, in words a user can act on.
    [[nodiscard]] std::string failureReason() const;
    // Drops what the driver received or held before, then sets the line up: raw, the framing
    // and flow control given, the speed when the driver takes it, DTR and RTS as given.
    void start(const LineSettings &line, bool dtr, bool rts);

    // The whole block of line settings again, at once; nothing in flight is dropped. False
    // when the driver did not take it all, and then the line is as it was.
    [[nodiscard]] bool setLine(const LineSettings &line);

    // Raises or lowers an output line; false when the device has no such line to set.
    bool setModemLine(ModemLine line, bool raised);
    bool setBreak(bool on); // false when the device refused
    // None where the device does not report its input lines.
    [[nodiscard]] std::optional<ModemInputs> modemInputs() const;

    // Wakes a waiting read or write for good: both report Stopped from then on.
    void signalStop();
    void discard(); // what the driver received and what it still holds for sending
    // Releases the device and the signal; also after a failed open, where it drops nothing
    // that another program may be waiting for.
    void close();

    enum class Status { Data, TimedOut, Stopped, Gone };
    struct Read {
        Status status;
        std::size_t count; // bytes placed in the buffer, for Data only
    };
    // Reader thread: waits until bytes have come, the time-out has passed (none: no limit),
    // the stop signal is set, or the device is gone, and returns what the driver holds, up to
    // size bytes.
    [[nodiscard]] Read read(std::uint8_t *buffer, std::size_t size,
                            std::optional<Clock::duration> timeout);

    // Writer thread: the whole block, waiting as long as the line needs; false when stopped or
    // when the device refused it.
    [[nodiscard]] bool write(const std::uint8_t *data, std::size_t size);

    // A timer for the receiving thread's event loop to watch, so that the reader need not wake
    // at each chunk's gap: when the armed time comes, a descriptor turns readable (POSIX) or a
    // waitable timer's handle signalled (Windows). It lives as long as this object; none where
    // the system gave no such timer.
    [[nodiscard]] std::optional<std::intptr_t> gapAlarm() const;
    void armGapAlarm(Clock::time_point due); // replaces any earlier time
    void clearGapAlarm();                    // receiving thread: quiet again until it next rings

    // Reader thread, best effort: reading must keep pace while the receiving thread is busy.
    static void raiseThreadPriority();

private:
    struct Native;
    std::unique_ptr<Native> m_native;
};
