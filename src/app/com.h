// The receive and transmit routines with their buffers, and the auto-save log's name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TComm;

inline constexpr std::size_t kRxPaneLimit = 102400;

extern std::array<std::uint8_t, 2048> RxBuffer;
extern std::uint16_t RxLength;
extern std::array<std::uint8_t, 2049> TxBuffer;
extern std::uint16_t TxLength;

// Empty: no auto-save log.
extern std::string AutoSaveFileName;

// One received chunk: rendered, stamped, appended to WINRx, the pane flushed at its limit.
// A failed flush throws with the chunk's text in the pane and the pane not emptied, so the
// next chunk tries again and nothing is lost.
void HandleReceivedData(TComm *sender, const std::uint8_t *bytes, std::uint16_t length);

// One send of WINTx while the port is open, in pieces of at most TxBuffer's size.
void SendTxText();

// "Tx(" TxByteTotal ")" on BT_TX.
void ShowTxByteTotal();

// While one is alive, the chunks handled leave the caret and RxByteCnt alone; the outermost
// sets both once, for the whole batch, when it ends.
class RxBatch {
public:
    RxBatch();
    ~RxBatch();
    RxBatch(const RxBatch &) = delete;
    RxBatch &operator=(const RxBatch &) = delete;

    [[nodiscard]] static bool open();
};
