// RenderChunk: only printable ASCII, CR and LF come out; hex is exactly three bytes per byte.
#include "check.h"
#include "core/render.h"

#include <string>

namespace {

// Renders the chunk a second time by the plain rules below and compares the result with
// RenderChunk and RenderChunkInto. The first input byte gives the two mode flags, and the
// remaining bytes are the chunk.
bool shownAsItself(unsigned char c) {
    return (c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n';
}

const char kDigits[] = "0123456789ABCDEF";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool rxHex = data[0] & 1;
    const bool hex2Asc = data[0] & 2;
    const std::string_view chunk = AsText(data + 1, size - 1);
    const std::string text = RenderChunk(chunk, rxHex, hex2Asc);

    for (unsigned char c : text)
        Require(shownAsItself(c), "only printable ASCII, CR and LF");

    std::string expected;
    // Read as unsigned, so c >> 4 stays within 0 to 15 for bytes of 0x80 and up.
    for (unsigned char c : chunk) {
        // rxHex is asked first, so hex2Asc has no effect when both are set. Byte 07 becomes "07 "
        // with rxHex, "07" with hex2Asc alone and one space with neither.
        if (rxHex) {
            expected += kDigits[c >> 4];
            expected += kDigits[c & 15];
            expected += ' ';
        } else if (shownAsItself(c)) {
            expected += static_cast<char>(c);
        } else if (hex2Asc) {
            expected += kDigits[c >> 4];
            expected += kDigits[c & 15];
        } else {
            expected += ' ';
        }
    }
    if (rxHex)
        Require(text.size() == 3 * chunk.size(), "hex: three characters per byte");
    Require(text == expected, "each byte rendered by the rules of its mode");

    // Text already in the batch shows that RenderChunkInto appends and does not overwrite.
    std::string batch = "earlier";
    RenderChunkInto(batch, chunk, rxHex, hex2Asc);
    Require(batch == "earlier" + text, "the batched form appends the same text");
    return 0;
}
