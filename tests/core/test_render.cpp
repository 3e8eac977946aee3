// The three renderings of a received chunk, on the worked chunk and on every byte value.
#include "core/render.h"
#include "hexbytes.h"

#include <gtest/gtest.h>

namespace {

// Checks the renderings of received bytes against a second statement of the rule, expectedFor(),
// which looks at one byte at a time. kModes ties flag settings to the Mode they must give, and the
// tests walk it for single bytes, for all 256 in one chunk and for an empty chunk. RenderChunkInto
// is checked for appending to a string, and RenderChunkTo for writing the same text into a
// caller's buffer sized by RenderRoom.
enum class Mode { Hex, TextWithHex, Plain };

struct ModeCase {
    Mode mode;
    bool rxHex;
    bool hex2Asc;
};

// RxHEX wins over H2ASC.
const ModeCase kModes[] = {{Mode::Hex, true, false},
                           {Mode::Hex, true, true},
                           {Mode::TextWithHex, false, true},
                           {Mode::Plain, false, false}};

// Callers rely on two bare digits for a single byte: the Hex case adds its own space.
std::string twoDigits(unsigned b) {
    return spacedHex(std::string(1, static_cast<char>(b)));
}

// The rule for one byte, written from the byte classes rather than from the code.
std::string expectedFor(unsigned b, Mode mode) {
    // CR and LF count as printable but a tab does not: 0x09 becomes "09" beside text and a space
    // in plain text.
    const bool printable = (b >= 0x20 && b <= 0x7E) || b == 0x0D || b == 0x0A;
    switch (mode) {
    case Mode::Hex:
        return twoDigits(b) + " ";
    case Mode::TextWithHex:
        return printable ? std::string(1, static_cast<char>(b)) : twoDigits(b);
    case Mode::Plain:
        return printable ? std::string(1, static_cast<char>(b)) : std::string(" ");
    }
    return {};
}

TEST(RenderChunk, WorkedChunkInEachRendering) {
    // The length is given because the 00 byte would otherwise end the string after five bytes.
    const std::string chunk("\x24\x47\x50\x0D\x0A\x00\x7F\xB5", 8);
    const struct {
        bool rxHex;
        bool hex2Asc;
        std::string text;
    } cases[] = {
        {true, false, "24 47 50 0D 0A 00 7F B5 "},
        {true, true, "24 47 50 0D 0A 00 7F B5 "},
        {false, true, "$GP\r\n007FB5"},
        {false, false, "$GP\r\n   "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RenderChunk(chunk, c.rxHex, c.hex2Asc), c.text)
            << "rxHex " << c.rxHex << " hex2Asc " << c.hex2Asc;
}

TEST(RenderChunk, EveryByteValueAloneInEveryRendering) {
    for (const auto &m : kModes) {
        for (unsigned b = 0; b < 256; ++b) {
            const std::string chunk(1, static_cast<char>(b));
            EXPECT_EQ(RenderChunk(chunk, m.rxHex, m.hex2Asc), expectedFor(b, m.mode))
                << "byte " << b << " rxHex " << m.rxHex << " hex2Asc " << m.hex2Asc;
        }
    }
}

// One long chunk shows up a byte whose rendering depends on its neighbours, which single-byte
// chunks cannot.
TEST(RenderChunk, AllByteValuesInOneChunkRenderInOrder) {
    std::string chunk;
    for (unsigned b = 0; b < 256; ++b)
        chunk.push_back(static_cast<char>(b));
    for (const auto &m : kModes) {
        std::string expected;
        for (unsigned b = 0; b < 256; ++b)
            expected += expectedFor(b, m.mode);
        EXPECT_EQ(RenderChunk(chunk, m.rxHex, m.hex2Asc), expected)
            << "rxHex " << m.rxHex << " hex2Asc " << m.hex2Asc;
    }
}

TEST(RenderChunk, EmptyChunkRendersNothing) {
    for (const auto &m : kModes)
        EXPECT_EQ(RenderChunk({}, m.rxHex, m.hex2Asc), "");
}

TEST(RenderChunkInto, AppendsBehindWhatIsAlreadyThere) {
    const std::string chunk("A\x01\n", 3);
    const struct {
        bool rxHex;
        bool hex2Asc;
        std::string rendered;
    } cases[] = {{true, false, "41 01 0A "}, {false, true, "A01\n"}, {false, false, "A \n"}};
    for (const auto &c : cases) {
        std::string out = "OK";
        RenderChunkInto(out, chunk, c.rxHex, c.hex2Asc);
        EXPECT_EQ(out, "OK" + c.rendered);
        // The second call must continue behind the first one's output.
        RenderChunkInto(out, chunk, c.rxHex, c.hex2Asc);
        EXPECT_EQ(out, "OK" + c.rendered + c.rendered);
    }
}

TEST(RenderChunkTo, StaysInsideItsRoomOverStaleText) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (const auto &m : kModes) {
        // A reused buffer full of old text, and a guard behind the room that must stay untouched.
        std::string buffer(RenderRoom(all.size()) + 8, '#');
        // RenderRoom knows only the chunk's size, so it must allow for the widest rendering, Hex
        // with three characters a byte: 768 for these 256.
        const std::size_t n = RenderChunkTo(buffer.data(), all, m.rxHex, m.hex2Asc);
        // Only the first n characters count. What lies between n and the end of the room is not
        // checked and may hold anything.
        EXPECT_EQ(buffer.substr(0, n), RenderChunk(all, m.rxHex, m.hex2Asc));
        EXPECT_EQ(buffer.substr(RenderRoom(all.size())), std::string(8, '#'));
    }
}

TEST(NibbleToHexChar, UpperCaseDigits) {
    const char expected[] = "0123456789ABCDEF";
    for (unsigned n = 0; n < 16; ++n)
        EXPECT_EQ(NibbleToHexChar(n), expected[n]) << n;
}

} // namespace
