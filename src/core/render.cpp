// Rendering received bytes as hex, text with hex, or plain text.
#include "render.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

constexpr bool isShownAsItself(unsigned char b) {
    return (b >= 0x20 && b <= 0x7E) || b == '\r' || b == '\n';
}

// The three hex-rendering characters of every byte, packed for one copy per byte.
constexpr std::array<std::array<char, 4>, 256> makeHexCells() {
    std::array<std::array<char, 4>, 256> cells{};
    for (unsigned b = 0; b < 256; ++b)
        cells[b] = {kDigits[b >> 4], kDigits[b & 0xF], ' ', ' '};
    return cells;
}

constexpr std::array<char, 256> makePlainChars() {
    std::array<char, 256> chars{};
    for (unsigned b = 0; b < 256; ++b)
        chars[b] = isShownAsItself(static_cast<unsigned char>(b)) ? static_cast<char>(b) : ' ';
    return chars;
}

constexpr auto kHexCells = makeHexCells();
constexpr auto kPlainChars = makePlainChars();

void renderHex(char *out, std::string_view chunk) {
    for (char c : chunk) {
        const auto &cell = kHexCells[static_cast<unsigned char>(c)];
        out[0] = cell[0];
        out[1] = cell[1];
        out[2] = cell[2];
        out += 3;
    }
}

// Returns the end of what it wrote; the caller has room for two characters a byte.
char *renderTextWithHex(char *out, std::string_view chunk) {
    for (char c : chunk) {
        const auto b = static_cast<unsigned char>(c);
        if (isShownAsItself(b)) {
            *out++ = c;
        } else {
            *out++ = kDigits[b >> 4];
            *out++ = kDigits[b & 0xF];
        }
    }
    return out;
}

void renderPlain(char *out, std::string_view chunk) {
    for (char c : chunk)
        *out++ = kPlainChars[static_cast<unsigned char>(c)];
}

} // namespace

char NibbleToHexChar(unsigned nibble) {
    return kDigits[nibble & 0xF];
}

void RenderChunkInto(std::string &out, std::string_view chunk, bool rxHex, bool hex2Asc) {
    const std::size_t start = out.size();
    if (rxHex) {
        out.resize(start + 3 * chunk.size());
        renderHex(out.data() + start, chunk);
    } else if (hex2Asc) {
        out.resize(start + 2 * chunk.size());
        char *end = renderTextWithHex(out.data() + start, chunk);
        out.resize(static_cast<std::size_t>(end - out.data()));
    } else {
        out.resize(start + chunk.size());
        renderPlain(out.data() + start, chunk);
    }
}

std::string RenderChunk(std::string_view chunk, bool rxHex, bool hex2Asc) {
    std::string out;
    RenderChunkInto(out, chunk, rxHex, hex2Asc);
    return out;
}
