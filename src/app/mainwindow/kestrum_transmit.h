// The main window's transmit path: WINTx encoded and written to Comm1, by hand or auto-send.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

extern std::array<std::uint8_t, 2049> TxBuffer;
extern std::uint16_t TxLength;

// One send of WINTx while the port is open, in pieces of at most TxBuffer's size, queued
// whole or refused whole.
void SendTxText();

// One line on standard error for a send the port refused: the window has no place for it,
// and a box for every refused auto-send would bury the user.
void ReportRefusedSend(std::size_t bytes, std::size_t room);

// "Tx(" TxByteTotal ")" on BT_TX.
void ShowTxByteTotal();
