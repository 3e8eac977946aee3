// The main window's receive path: Comm1's chunks into WINRx, the pane flushed to the log.
#pragma once

#include "app/position/positionfeed.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

class TComm;
class TForm1;

inline constexpr std::size_t kRxPaneLimit = 102400;
// After the user dismisses a failure's box, the same failure opens none for this long: under a
// steady stream a new box would come before a click could reach AutoSave or ClearRx.
inline constexpr std::chrono::seconds kSameFailureQuiet{3};

extern std::array<std::uint8_t, 2048> RxBuffer;
extern std::uint16_t RxLength;

// What belongs to a drain of received data: the batch that sets the caret and RxByteCnt once
// for every chunk in it, and the first failure, held back until the pane is whole.
class ReceivePath {
public:
    // Takes over Comm1's received-data events.
    explicit ReceivePath(TForm1 &form);
    ReceivePath(const ReceivePath &) = delete;
    ReceivePath &operator=(const ReceivePath &) = delete;

    // One received chunk: rendered, stamped, appended to WINRx, the pane flushed at its limit.
    // A failed flush leaves the chunk's text in the pane and the pane not emptied, so the next
    // chunk tries again and nothing is lost; the failure's box opens when the batch ends,
    // unless the box of the same failure was dismissed less than kSameFailureQuiet ago.
    void HandleReceivedData(TComm *sender, const std::uint8_t *bytes, std::uint16_t length);

    // While AutoSave is on, appends the pane's text and CR LF to the log: before the pane is
    // emptied in any way. An empty pane adds nothing. Throws the log's failure.
    void FlushPaneToLog();

    // The NMEA sentences in everything received, decoded whether a view shows them or not.
    [[nodiscard]] const PositionFeed &positions() const { return m_positions; }

private:
    void drain();
    void takeChunk(const std::uint8_t *bytes, std::uint16_t length);
    [[nodiscard]] const std::string &rendered(std::string_view chunk);
    void flushAtBound();
    void endBatch();
    void showFailure();

    TForm1 &m_form;
    int m_openBatches = 0;
    std::optional<std::size_t> m_count; // the count to show when the batch ends
    std::string m_chunkText;            // reused: a flood renders thousands of chunks a second
    std::exception_ptr m_failure;       // the first failure of the chunks being handled
    bool m_failureShown = false;        // its box is open: later failures are not shown again
    std::string m_dismissed;            // the message of the box closed last
    std::chrono::steady_clock::time_point m_dismissedAt;
    PositionFeed m_positions;
};
