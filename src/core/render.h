// Turning received bytes into display text: hex, text with hex, or plain.
#pragma once

#include <string>
#include <string_view>

[[nodiscard]] char NibbleToHexChar(unsigned nibble);

[[nodiscard]] std::string RenderChunk(std::string_view chunk, bool rxHex, bool hex2Asc);

// The same rendering appended to out, for the receive path that batches chunks.
void RenderChunkInto(std::string &out, std::string_view chunk, bool rxHex, bool hex2Asc);
