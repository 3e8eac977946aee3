// The CRC-16/CCITT-FALSE and the device frame around a payload.
#include "core/frame.h"
#include "core/icrc.h"
#include "hexbytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace {

// The plain bitwise form, as an independent reference for the table form.
std::uint16_t bitwiseUpdate(std::uint16_t crc, std::uint8_t b) {
    // The byte enters at the top and is shifted out bit by bit. From crc 0 and byte 1 this gives
    // 0x0100; seven shifts make 0x8000, and the eighth drops the top bit and XORs in 0x1021.
    crc ^= static_cast<std::uint16_t>(b << 8);
    for (int i = 0; i < 8; ++i)
        crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                             : static_cast<std::uint16_t>(crc << 1);
    return crc;
}

TEST(Crc16, CheckValueOverTheDigits) {
    std::uint16_t crc = 0xFFFF;
    // A string_view leaves out the literal's closing zero byte, which a range-for over the array
    // itself would feed into the CRC.
    for (char c : std::string_view("123456789"))
        crc = Crc16Update(crc, static_cast<std::uint8_t>(c));
    EXPECT_EQ(crc, 0x29B1);
    EXPECT_EQ(Crc16("123456789"), 0x29B1);
    // No bytes leave the starting value 0xFFFF as it is.
    EXPECT_EQ(Crc16(""), 0xFFFF);
}

// Checks the value after each byte, so a failure points to the first wrong step. The last value,
// 0xD9B2, is what the Test frame carries as D9 B2, high byte first.
TEST(Crc16, RunningValueOverTheTestFrame) {
    const struct {
        std::uint8_t byte;
        std::uint16_t after;
    } steps[] = {{0x40, 0xA934}, {0x40, 0x5807}, {0x00, 0xDCFD}, {0x0D, 0x265C}, {0x90, 0x9B1D},
                 {0x00, 0x2FD2}, {0x00, 0x078D}, {0x00, 0xFDE7}, {0x00, 0xD9B2}};
    std::uint16_t crc = 0xFFFF;
    for (const auto &s : steps) {
        crc = Crc16Update(crc, s.byte);
        EXPECT_EQ(crc, s.after) << "after byte " << static_cast<int>(s.byte);
    }
}

// With a running value of 0 the table index is the byte itself and nothing is mixed in, so the
// result is the bare table entry.
TEST(Crc16, TableStartsWithThePublishedEntries) {
    EXPECT_EQ(Crc16Update(0x0000, 0), 0x0000);
    EXPECT_EQ(Crc16Update(0x0000, 1), 0x1021);
    EXPECT_EQ(Crc16Update(0x0000, 2), 0x2042);
    EXPECT_EQ(Crc16Update(0x0000, 3), 0x3063);
}

TEST(Crc16, AgreesWithTheBitwiseFormForEveryByte) {
    // For any fixed start value the 256 bytes reach all 256 table entries; the different low bytes
    // check how the entry is combined with the rest of the running value.
    for (std::uint16_t crc : {0x0000, 0xFFFF, 0x1234, 0x8000, 0x00FF, 0xA5A5})
        for (unsigned b = 0; b < 256; ++b)
            ASSERT_EQ(Crc16Update(crc, static_cast<std::uint8_t>(b)),
                      bitwiseUpdate(crc, static_cast<std::uint8_t>(b)))
                << "crc " << crc << " byte " << b;
}

TEST(Crc16, WholeStringEqualsTheByteByByteFoldAtEveryLength) {
    std::string bytes;
    for (unsigned i = 0; i < 40; ++i) {
        std::uint16_t folded = 0xFFFF;
        for (char c : bytes)
            folded = bitwiseUpdate(folded, static_cast<std::uint8_t>(c));
        // The comparison comes before the byte is appended, so the lengths run from 0 to 39 and
        // the empty string is included.
        ASSERT_EQ(Crc16(bytes), folded) << "length " << bytes.size();
        bytes.push_back(static_cast<char>(i * 37 + 11));
    }
}

// The length field counts the whole frame: an empty payload gives 2 + 2 + 0 + 2 + 2 = 8, and five
// bytes give 13, or 0D.
TEST(BuildDeviceFrame, WorkedFrames) {
    const struct {
        const char *payload;
        const char *frame;
    } cases[] = {
        {"", "40 40 00 08 76 F9 0D 0A"},
        {"90 00 00 00 00", "40 40 00 0D 90 00 00 00 00 D9 B2 0D 0A"},
        {"D0 00 00 00 00 10 00", "40 40 00 0F D0 00 00 00 00 10 00 79 1F 0D 0A"},
        {"D0 00 00 30 00 80 00", "40 40 00 0F D0 00 00 30 00 80 00 4D 1D 0D 0A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spacedHex(BuildDeviceFrame(hexBytes(c.payload))), c.frame) << c.payload;
}

// A receiver has to go by the length field, as the mark and the line break may also occur inside
// the payload.
TEST(BuildDeviceFrame, MarkAndLineBreakBytesInThePayloadGoOutUnescaped) {
    const std::string payload = hexBytes("40 40 0D 0A 00 40");
    const std::string frame = BuildDeviceFrame(payload);
    ASSERT_EQ(frame.size(), payload.size() + 8);
    EXPECT_EQ(frame.substr(4, payload.size()), payload);
    std::uint16_t crc = 0xFFFF;
    // The CRC covers mark, length and payload, but neither itself nor the closing 0D 0A.
    for (std::size_t i = 0; i < 4 + payload.size(); ++i)
        crc = bitwiseUpdate(crc, static_cast<std::uint8_t>(frame[i]));
    EXPECT_EQ(spacedHex(frame.substr(4 + payload.size())),
              spacedHex(std::string{static_cast<char>(crc >> 8), static_cast<char>(crc & 0xFF)}) +
                  " 0D 0A");
}

// Eight bytes surround the payload, so the limit is 65535 - 8 = 65527. One byte more would need a
// length of 65536, which does not fit in 16 bits, so it must throw instead of wrapping to 0.
TEST(BuildDeviceFrame, LargestPayloadFillsTheLengthFieldAndOneMoreIsRefused) {
    const std::string frame = BuildDeviceFrame(std::string(kMaxFramePayload, 'x'));
    EXPECT_EQ(frame.size(), 65535u);
    EXPECT_EQ(spacedHex(frame.substr(0, 4)), "40 40 FF FF");
    EXPECT_THROW((void)BuildDeviceFrame(std::string(kMaxFramePayload + 1, 'x')), std::length_error);
}

} // namespace
