// Turning the transmit pane's text into the bytes to send.
#pragma once

#include <string>
#include <string_view>

[[nodiscard]] std::string EncodeTxText(std::string_view text, bool txHex);
