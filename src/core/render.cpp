// Rendering received bytes as hex, text with hex, or plain text.
#include "core/render.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

constexpr bool isShownAsItself(unsigned char b) {
    return (b >= 0x20 && b <= 0x7E) || b == '\r' || b == '\n';
}

// The three hex-rendering characters of every byte, padded to four for one copy per byte.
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

// Text with hex: the byte itself (one character) or its two digits. Both characters are always
// stored so that a byte costs one two-character copy and no branch.
struct TextCell {
    std::array<char, 2> text;
    std::uint8_t size;
};

constexpr std::array<TextCell, 256> makeTextCells() {
    std::array<TextCell, 256> cells{};
    for (unsigned b = 0; b < 256; ++b) {
        if (isShownAsItself(static_cast<unsigned char>(b)))
            cells[b] = {{static_cast<char>(b), static_cast<char>(b)}, 1};
        else
            cells[b] = {{kDigits[b >> 4], kDigits[b & 0xF]}, 2};
    }
    return cells;
}

constexpr auto kHexCells = makeHexCells();
constexpr auto kTextCells = makeTextCells();
constexpr auto kPlainChars = makePlainChars();

// The caller leaves room for one character more than three a byte: each cell is copied whole.
void renderHex(char *out, std::string_view chunk) {
    for (char c : chunk) {
        std::memcpy(out, kHexCells[static_cast<unsigned char>(c)].data(), 4);
        out += 3;
    }
}

// Returns the end of what it wrote; the caller has room for two characters a byte.
char *renderTextWithHex(char *out, std::string_view chunk) {
    for (char c : chunk) {
        const TextCell &cell = kTextCells[static_cast<unsigned char>(c)];
        std::memcpy(out, cell.text.data(), 2);
        out += cell.size;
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

std::size_t RenderRoom(std::size_t bytes) {
    return 3 * bytes + 1;
}

std::size_t RenderChunkTo(char *out, std::string_view chunk, bool rxHex, bool hex2Asc) {
    if (rxHex) {
        renderHex(out, chunk);
        return 3 * chunk.size();
    }
    if (hex2Asc)
        return static_cast<std::size_t>(renderTextWithHex(out, chunk) - out);
    renderPlain(out, chunk);
    return chunk.size();
}

void RenderChunkInto(std::string &out, std::string_view chunk, bool rxHex, bool hex2Asc) {
    const std::size_t start = out.size();
    out.resize(start + RenderRoom(chunk.size()));
    out.resize(start + RenderChunkTo(out.data() + start, chunk, rxHex, hex2Asc));
}

std::string RenderChunk(std::string_view chunk, bool rxHex, bool hex2Asc) {
    std::string out;
    RenderChunkInto(out, chunk, rxHex, hex2Asc);
    return out;
}
