// The main window's receive path: the port's chunks into WINRx, the pane flushed to the log.
#pragma once

#include "app/position/positionfeed.h"
#include "core/clock.h"
#include "sys/rawcapture.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class AutoSave;
class HandleWatch;
class TForm1;

inline constexpr std::size_t kRxPaneLimit = 102400;
// After the user dismisses a failure's box, the same failure opens none for this long: under a
// steady stream a new box would come before a click could reach AutoSave or ClearRx.
inline constexpr std::chrono::seconds kSameFailureQuiet{3};

class ReceivePath {
public:
    // Takes over the received-data events of form's Comm1: each drain of the port is one batch.
    ReceivePath(TForm1 &form, const AutoSave &log);
    ~ReceivePath();
    ReceivePath(const ReceivePath &) = delete;
    ReceivePath &operator=(const ReceivePath &) = delete;

    // Chunks taken while one is alive share one widget update: the outermost one, as it ends,
    // moves the caret to the end, shows RxByteCnt and then the box of the first failure held.
    // A source other than the port (a replay) opens one around its chunks, as a drain does.
    class Batch {
    public:
        explicit Batch(ReceivePath &path);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ReceivePath &m_path;
    };

    // One received chunk, inside a Batch, which came at `at`: rendered, stamped, appended to
    // WINRx, the pane flushed at its limit. A failed flush leaves the chunk's text in the pane and
    // the pane not emptied, so the next chunk tries again and nothing is lost; the failure is held
    // for the batch's end, and no box opens for the same failure dismissed less than
    // kSameFailureQuiet ago.
    void take(std::string_view chunk, ClockSource::Time at = std::chrono::system_clock::now());
    // Text of the program's own (the gap a vanished device left), into the pane as it is, in a
    // batch of its own, and so into the log with the rest.
    void takeNote(std::string_view text);

    // While AutoSave is on, appends the pane's text and CR LF to the log: before the pane is
    // emptied in any way. An empty pane adds nothing. Throws the log's failure.
    void FlushPaneToLog();
    // The same as the program ends, where the failure can only go to standard error.
    void flushPaneAtExit() noexcept;

    // The NMEA sentences in everything received, decoded whether a view shows them or not.
    [[nodiscard]] const PositionFeed &positions() const { return m_positions; }
    // Every chunk taken, exactly as it came, while a recording runs; closed with the path.
    [[nodiscard]] RawCapture &rawCapture() { return m_raw; }

private:
    void drain();
    [[nodiscard]] bool logsPane() const;
    [[nodiscard]] std::string_view rendered(std::string_view chunk, ClockSource::Time at);
    void flushAtBound();
    void endBatch();
    void showFailure();

    TForm1 &m_form;
    const AutoSave &m_log;
    int m_openBatches = 0;
    std::optional<std::size_t> m_count; // the count to show when the batch ends
    std::string m_chunkText;            // reused: a flood renders thousands of chunks a second
    std::exception_ptr m_failure;       // the first failure of the chunks being handled
    bool m_failureShown = false;        // its box is open: later failures are not shown again
    std::string m_dismissed;            // the message of the box closed last
    std::chrono::steady_clock::time_point m_dismissedAt;
    PositionFeed m_positions;
    RawCapture m_raw;
    // The port's gap alarm: this thread, not the reader, wakes when a chunk ends by its gap.
    std::unique_ptr<HandleWatch> m_gapEnds;
};
