// The main window's transmit path: WINTx encoded and written to Comm1, by hand or auto-send.
#pragma once

#include <array>
#include <cstdint>

extern std::array<std::uint8_t, 2049> TxBuffer;
extern std::uint16_t TxLength;

// One send of WINTx while the port is open, in pieces of at most TxBuffer's size.
void SendTxText();

// "Tx(" TxByteTotal ")" on BT_TX.
void ShowTxByteTotal();
