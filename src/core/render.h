// Turning received bytes into display text: hex, text with hex, or plain.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

[[nodiscard]] char NibbleToHexChar(unsigned nibble);

[[nodiscard]] std::string RenderChunk(std::string_view chunk, bool rxHex, bool hex2Asc);

// The same rendering appended to out, for the receive path that batches chunks.
void RenderChunkInto(std::string &out, std::string_view chunk, bool rxHex, bool hex2Asc);

// The characters RenderChunkTo may write for a chunk of this many bytes.
[[nodiscard]] std::size_t RenderRoom(std::size_t bytes);

// The same rendering written to out, which has RenderRoom(chunk.size()) characters of room;
// returns how many of them hold the text.
std::size_t RenderChunkTo(char *out, std::string_view chunk, bool rxHex, bool hex2Asc);
