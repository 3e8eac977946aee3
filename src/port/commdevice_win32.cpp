// The port's device on Win32: an overlapped comm handle, an event to stop, and a waitable timer
// for the end of a chunk's gap.
#include "port/commdevice.h"

#include "port/linesettings_win32.h"
#include "port/openreason.h"
#include "port/widetext_win32.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <ratio>
#include <windows.h>

struct CommDevice::Native {
    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE stop = nullptr; // manual reset: set from the moment the close begins
    // A read stays pending across the reader's time-outs, so it fills a buffer of its own;
    // what the reader had no room for yet is held for its next call.
    OVERLAPPED reading{};
    bool readPending = false;
    std::array<std::uint8_t, 4096> readBuffer{};
    std::size_t held = 0;
    std::size_t heldFrom = 0;
    OVERLAPPED writing{};
    DWORD error = 0; // GetLastError of the last open step that failed
    // Every SetCommState sets DTR and RTS again, so the block must carry their state.
    bool dtr = true;
    bool rts = true;
    // Auto-reset: the wait that sees it ring takes the ring, as reading a timerfd does.
    HANDLE alarm = nullptr;
    std::mutex alarmMutex; // the reader arms it, the receiving thread clears it
    Clock::time_point alarmDue;
};

namespace {

// Short, so a read completes soon after the line falls quiet and the shared 30 ms rule, not
// the driver, decides where a chunk ends.
constexpr DWORD kReadIntervalMs = 1;
// A write ends after this long even on a stalled line, having taken what it could, and the
// rest of the block follows in the next one: so a close never waits on the cancel of a write,
// which Wine does not always honour.
constexpr DWORD kWriteSliceMs = 100;

void closeEvent(HANDLE &event) {
    if (event)
        CloseHandle(event);
    event = nullptr;
}

// Starts an overlapped operation afresh on its own event.
OVERLAPPED &rearm(OVERLAPPED &operation) {
    HANDLE event = operation.hEvent;
    operation = OVERLAPPED{};
    operation.hEvent = event;
    ResetEvent(event);
    return operation;
}

DWORD waitMs(std::optional<CommDevice::Clock::duration> timeout) {
    if (!timeout)
        return INFINITE;
    // Rounded up: a wait that ends before the deadline would only spin until it.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
    return static_cast<DWORD>(std::clamp<long long>(ms, 0, INFINITE - 1));
}

// The whole block, or nothing: a driver that took only part of it is put back as it was.
bool applyLineSettings(HANDLE handle, const LineSettings &line, bool dtr, bool rts) {
    // Windows refuses a speed of 0 on its own; Wine would hang the line up with it.
    if (line.baud == 0)
        return false;
    DCB before{};
    before.DCBlength = sizeof before;
    if (!GetCommState(handle, &before))
        return false;
    DCB dcb = before;
    FillDcb(dcb, line, dtr, rts);
    DCB after{};
    after.DCBlength = sizeof after;
    if (SetCommState(handle, &dcb) && GetCommState(handle, &after) && DcbHolds(after, dcb))
        return true;
    (void)SetCommState(handle, &before);
    return false;
}

// The timer's absolute times follow the wall clock, so the steady time point becomes a relative
// one (negative, in 100 ns units), rounded up; at least one unit, since a due time of zero would
// mean the wall clock's epoch.
void setAlarm(HANDLE alarm, CommDevice::Clock::time_point due) {
    using Ticks = std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>;
    const LONGLONG ticks = std::chrono::ceil<Ticks>(due - CommDevice::Clock::now()).count();
    LARGE_INTEGER when{};
    when.QuadPart = -std::max<LONGLONG>(ticks, 1);
    (void)SetWaitableTimer(alarm, &when, 0, nullptr, nullptr, FALSE);
}

} // namespace

CommDevice::CommDevice() : m_native(std::make_unique<Native>()) {
    // Without it the reader times the gaps itself.
    m_native->alarm = CreateWaitableTimerW(nullptr, FALSE, nullptr);
}

CommDevice::~CommDevice() {
    close();
    closeEvent(m_native->alarm);
}

bool CommDevice::open(const std::string &device) {
    Native &d = *m_native;
    d.held = 0;
    d.handle = CreateFileW(WideText(device, CP_ACP).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (d.handle != INVALID_HANDLE_VALUE)
        return true;
    d.error = GetLastError();
    return false;
}

bool CommDevice::isCharDevice() const {
    return GetFileType(m_native->handle) == FILE_TYPE_CHAR;
}

bool CommDevice::setupQueues(std::size_t bytes) {
    if (SetupComm(m_native->handle, static_cast<DWORD>(bytes), static_cast<DWORD>(bytes)))
        return true;
    m_native->error = GetLastError();
    return false;
}

bool CommDevice::createStopSignal() {
    Native &d = *m_native;
    d.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    d.reading.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    d.writing.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (d.stop && d.reading.hEvent && d.writing.hEvent)
        return true;
    d.error = GetLastError();
    return false;
}

std::string CommDevice::failureReason() const {
    return OpenFailureReason(static_cast<int>(m_native->error));
}

void CommDevice::start(const LineSettings &line, bool dtr, bool rts) {
    Native &d = *m_native;
    discard();
    COMMTIMEOUTS timeouts{kReadIntervalMs, 0, 0, 0, kWriteSliceMs};
    (void)SetCommTimeouts(d.handle, &timeouts);
    d.dtr = dtr;
    d.rts = rts;
    (void)applyLineSettings(d.handle, line, dtr, rts);
    DWORD errors = 0;
    (void)ClearCommError(d.handle, &errors, nullptr);
}

bool CommDevice::setLine(const LineSettings &line) {
    Native &d = *m_native;
    return applyLineSettings(d.handle, line, d.dtr, d.rts);
}

bool CommDevice::setModemLine(ModemLine line, bool raised) {
    Native &d = *m_native;
    const bool dtr = line == ModemLine::Dtr;
    (dtr ? d.dtr : d.rts) = raised;
    const DWORD function = dtr ? (raised ? SETDTR : CLRDTR) : (raised ? SETRTS : CLRRTS);
    return EscapeCommFunction(d.handle, function) != 0;
}

bool CommDevice::setBreak(bool on) {
    HANDLE handle = m_native->handle;
    return (on ? SetCommBreak(handle) : ClearCommBreak(handle)) != 0;
}

std::optional<ModemInputs> CommDevice::modemInputs() const {
    DWORD status = 0;
    if (!GetCommModemStatus(m_native->handle, &status))
        return std::nullopt;
    return ModemInputs{(status & MS_CTS_ON) != 0, (status & MS_DSR_ON) != 0,
                       (status & MS_RLSD_ON) != 0, (status & MS_RING_ON) != 0};
}

void CommDevice::signalStop() {
    SetEvent(m_native->stop);
}

void CommDevice::discard() {
    (void)PurgeComm(m_native->handle,
                    PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
}

void CommDevice::close() {
    Native &d = *m_native;
    if (d.handle != INVALID_HANDLE_VALUE) {
        // The reader may have left its read pending when it stopped; the buffer must not be
        // written into once the handle is gone.
        if (d.readPending) {
            CancelIoEx(d.handle, &d.reading);
            DWORD ignored = 0;
            (void)GetOverlappedResult(d.handle, &d.reading, &ignored, TRUE);
            d.readPending = false;
        }
        CloseHandle(d.handle);
    }
    d.handle = INVALID_HANDLE_VALUE;
    closeEvent(d.stop);
    closeEvent(d.reading.hEvent);
    closeEvent(d.writing.hEvent);
    d.held = 0;
}

CommDevice::Read CommDevice::read(std::uint8_t *buffer, std::size_t size,
                                  std::optional<Clock::duration> timeout) {
    Native &d = *m_native;
    if (d.held == 0) {
        if (!d.readPending) {
            const DWORD request = static_cast<DWORD>(std::min(size, d.readBuffer.size()));
            if (!ReadFile(d.handle, d.readBuffer.data(), request, nullptr, &rearm(d.reading)) &&
                GetLastError() != ERROR_IO_PENDING)
                return {Status::Gone, 0};
            d.readPending = true;
        }
        HANDLE events[2] = {d.reading.hEvent, d.stop};
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, waitMs(timeout));
        if (woken == WAIT_TIMEOUT)
            return {Status::TimedOut, 0};
        const bool stopped = woken != WAIT_OBJECT_0;
        if (stopped)
            CancelIoEx(d.handle, &d.reading);
        DWORD count = 0;
        const bool completed = GetOverlappedResult(d.handle, &d.reading, &count, TRUE);
        const DWORD error = completed ? ERROR_SUCCESS : GetLastError();
        d.readPending = false;
        // Bytes the driver had already placed before a stop are not lost.
        d.held = count;
        d.heldFrom = 0;
        if (count == 0 && stopped)
            return {Status::Stopped, 0};
        // Wine ends a pending read with a time-out when other I/O on the handle completes;
        // the bytes stay in the driver for the next read.
        if (count == 0 && error == ERROR_TIMEOUT)
            return {Status::TimedOut, 0};
        if (count == 0 || (!completed && !stopped))
            return {Status::Gone, 0};
    }
    const std::size_t count = std::min(size, d.held);
    std::memcpy(buffer, d.readBuffer.data() + d.heldFrom, count);
    d.heldFrom += count;
    d.held -= count;
    return {Status::Data, count};
}

bool CommDevice::write(const std::uint8_t *data, std::size_t size) {
    Native &d = *m_native;
    std::size_t done = 0;
    while (done < size) {
        if (WaitForSingleObject(d.stop, 0) == WAIT_OBJECT_0)
            return false;
        const DWORD request = static_cast<DWORD>(std::min<std::size_t>(size - done, MAXDWORD));
        if (!WriteFile(d.handle, data + done, request, nullptr, &rearm(d.writing)) &&
            GetLastError() != ERROR_IO_PENDING)
            return false;
        HANDLE events[2] = {d.writing.hEvent, d.stop};
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (woken != WAIT_OBJECT_0)
            CancelIoEx(d.handle, &d.writing);
        DWORD count = 0;
        const bool completed = GetOverlappedResult(d.handle, &d.writing, &count, TRUE);
        // Windows ends a slice with success, Wine with ERROR_TIMEOUT; either took count bytes.
        if (woken != WAIT_OBJECT_0 || (!completed && GetLastError() != ERROR_TIMEOUT))
            return false;
        done += count;
    }
    return true;
}

std::optional<std::intptr_t> CommDevice::gapAlarm() const {
    if (!m_native->alarm)
        return std::nullopt;
    return reinterpret_cast<std::intptr_t>(m_native->alarm);
}

void CommDevice::armGapAlarm(Clock::time_point due) {
    Native &d = *m_native;
    std::lock_guard lock(d.alarmMutex);
    d.alarmDue = due;
    setAlarm(d.alarm, due);
}

void CommDevice::clearGapAlarm() {
    Native &d = *m_native;
    if (!d.alarm)
        return;
    std::lock_guard lock(d.alarmMutex);
    (void)WaitForSingleObject(d.alarm, 0);
    // A relative time counts from the last clock tick, so the timer may ring up to a tick
    // before its time by the steady clock; the drain then finds the gap not over, and without
    // a ring to come the chunk would wait for the next byte.
    if (Clock::now() < d.alarmDue)
        setAlarm(d.alarm, d.alarmDue);
}

void CommDevice::raiseThreadPriority() {
    (void)SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
}
