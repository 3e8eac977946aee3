// Sector addressing and the console's command payloads, checked as the frames they become.
#include "core/flashcmd.h"
#include "core/frame.h"
#include "core/icaldata.h"
#include "hexbytes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A block spans 0x200 bytes and its three sectors start 0xA0 apart. Sector 4 is slot 1 of block 1:
// 0x300000 + 0x200 + 0xA0 = 0x3002A0. For 4294967295 the block is 0x55555555; times 0x200, cut to
// 32 bits, that is 0xAAAAAA00, and adding the base gives 0xAADAAA00.
TEST(SectorAddress, ThreeSectorsPerBlockFromTheFlashBase) {
    const struct {
        std::uint32_t sector;
        std::uint32_t address;
    } cases[] = {{0, 0x300000},
                 {1, 0x3000A0},
                 {2, 0x300140},
                 {3, 0x300200},
                 {4, 0x3002A0},
                 {5, 0x300340},
                 {6, 0x300400},
                 {7, 0x3004A0},
                 {8, 0x300540},
                 {9, 0x300600},
                 {4294967295u, 0xAADAAA00}};
    for (const auto &c : cases)
        EXPECT_EQ(SectorAddress(c.sector), c.address) << c.sector;
}

TEST(SectorAddress, MinusOneFromTheSectorEditWrapsInUnsignedArithmetic) {
    // The cast turns -1 into 4294967295, the last row of the table above, so no separate error
    // path is expected.
    EXPECT_EQ(SectorAddress(static_cast<std::uint32_t>(StrToInt("-1"))), 0xAADAAA00u);
}

// The check is non-fatal because a fatal one may stand only in a function returning void; a text
// that fails to parse still marks the test as failed.
std::uint32_t hexField(const char *text) {
    std::uint32_t value = 0;
    EXPECT_TRUE(HexTextToCardinal(text, value)) << text;
    return value;
}

std::string memoBytes(const char *memo) {
    std::string bytes;
    EXPECT_TRUE(HexTextToBytes(memo, bytes)) << memo;
    return bytes;
}

// Addresses and lengths inside a payload go low byte first, while the frame's own length goes high
// byte first. Too many digits keep the low ones: Index 123456789 becomes 0x23456789, sent as 89 67
// 45 23, and Len 12345 becomes 45 23. The odd last digit of memo 0102030 is dropped.
TEST(FlashPayloads, WorkedFrames) {
    const struct {
        const char *action;
        std::string payload;
        const char *frame;
    } cases[] = {
        {"Get, Index 0, Len 10", FlashReadPayload(hexField("0"), hexField("10")),
         "40 40 00 0F D0 00 00 00 00 10 00 79 1F 0D 0A"},
        {"Get, Index 123456789, Len 12345",
         FlashReadPayload(hexField("123456789"), static_cast<std::uint16_t>(hexField("12345"))),
         "40 40 00 0F D0 89 67 45 23 45 23 73 D1 0D 0A"},
        {"Test", TestPayload(), "40 40 00 0D 90 00 00 00 00 D9 B2 0D 0A"},
        {"TxStr, default memo", FlashWritePayload(hexField("0"), "Memo1\r\n"),
         "40 40 00 14 D1 00 00 00 00 4D 65 6D 6F 31 0D 0A 27 10 0D 0A"},
        {"TxStr, Index 10, AB CD", FlashWritePayload(hexField("10"), "AB\r\nCD"),
         "40 40 00 13 D1 10 00 00 00 41 42 0D 0A 43 44 7D E4 0D 0A"},
        {"TxHEX, memo 0102030", FlashWritePayload(hexField("0"), memoBytes("0102030")),
         "40 40 00 10 D1 00 00 00 00 01 02 03 5E 95 0D 0A"},
        {"GetSector 0", FlashReadPayload(SectorAddress(0), kSectorBytes),
         "40 40 00 0F D0 00 00 30 00 80 00 4D 1D 0D 0A"},
        {"GetSector 4", FlashReadPayload(SectorAddress(4), kSectorBytes),
         "40 40 00 0F D0 A0 02 30 00 80 00 E8 B6 0D 0A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spacedHex(BuildDeviceFrame(c.payload)), c.frame) << c.action;
}

TEST(FlashPayloads, ClearSectorFrameCarriesAFullSectorOfZeros) {
    const std::string frame =
        BuildDeviceFrame(FlashWritePayload(SectorAddress(0), std::string(kSectorBytes, '\0')));
    // The sum is 4 of header, 1 of command, 4 of address, 128 of data, 2 of CRC and 2 of line
    // break; 141 is the 8D in the length field.
    ASSERT_EQ(frame.size(), 141u);
    EXPECT_EQ(spacedHex(frame.substr(0, 9)), "40 40 00 8D D1 00 00 30 00");
    EXPECT_EQ(frame.substr(9, 128), std::string(128, '\0'));
    EXPECT_EQ(spacedHex(frame.substr(137)), "18 A5 0D 0A");
}

// Blanks are skipped, so the text reads as 0x00100000 and leaves as 00 00 10 00 after the command
// byte.
TEST(FlashPayloads, IndexWithBlanksGoesLowByteFirst) {
    EXPECT_EQ(spacedHex(FlashWritePayload(hexField(" 00 10 00 00 "), "")), "D1 00 00 10 00");
}

} // namespace
