// The hex readers and the all-digits test of the device console and the speed list.
#include "core/icaldata.h"
#include "hexbytes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A result of 0 does not tell the digit '0' from a character that is no digit, so a caller must
// test the character itself. '/', ':', '@' and '`' are the ASCII neighbours of the digit and
// letter ranges, and '\xB5' is negative where char is signed.
TEST(HexDigitValue, DigitsOfEitherCaseAndZeroForAnythingElse) {
    const struct {
        char c;
        int value;
    } cases[] = {{'0', 0}, {'9', 9},  {'A', 10}, {'F', 15},  {'a', 10}, {'f', 15},
                 {'G', 0}, {'g', 0},  {'/', 0},  {':', 0},   {'@', 0},  {'`', 0},
                 {' ', 0}, {'\0', 0}, {'x', 0},  {'\xB5', 0}};
    for (const auto &c : cases)
        EXPECT_EQ(HexDigitValue(c.c), c.value) << "character " << static_cast<int>(c.c);
}

struct CardinalCase {
    const char *text;
    std::uint32_t value;
};

// Spaces, CR and LF are skipped wherever they stand. A ninth digit pushes the first one out
// instead of failing: "123456789" gives 0x23456789.
TEST(HexTextToCardinal, AcceptsBlanksAndKeepsTheLastEightDigits) {
    const CardinalCase cases[] = {
        {"   ", 0},
        {"\r\n", 0},
        {" 1A\r\n2b ", 0x1A2B},
        {"123456789", 0x23456789},
        {"ffffffff", 4294967295u},
        {"0", 0},
        {"10", 0x10},
        {" 00 10 00 00 ", 0x00100000},
        {"000000000000ABCDEF01", 0xABCDEF01},
    };
    for (const auto &c : cases) {
        // The non-zero start shows that blank text really writes 0.
        std::uint32_t value = 0xDEADBEEF;
        EXPECT_TRUE(HexTextToCardinal(c.text, value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(HexTextToCardinal, RejectedTextLeavesTheOutputAsItWas) {
    // Empty text fails although blank text passes. "1 2 z" goes wrong only at its last character,
    // so the output may be written only once the whole text has been read.
    for (const char *text : {"", "0x10", "$10", "1,2", "12G4", "1\t2", "-1", "1 2 z"}) {
        std::uint32_t value = 0xDEADBEEF;
        EXPECT_FALSE(HexTextToCardinal(text, value)) << text;
        EXPECT_EQ(value, 0xDEADBEEFu) << text;
    }
}

struct BytesCase {
    const char *text;
    bool accepted;
    const char *bytes; // spaced hex
};

// Digits pair in reading order whatever blanks lie between: "1 23 4" is read as 1234 and gives 12
// 34.
TEST(HexTextToBytes, PairsDigitsAcrossBlanksAndDropsALastOddDigit) {
    const BytesCase cases[] = {
        {"01 02 0A", true, "01 02 0A"},
        {"ABC", true, "AB"},
        {"a", true, ""},
        {"   ", true, ""},
        {"1 23 4", true, "12 34"},
        {"1 2 3", true, "12"},
        {"0102030", true, "01 02 03"},
        {"aB Cd", true, "AB CD"},
        {"01 02\r\n03 04\r\nff\r\n", true, "01 02 03 04 FF"},
        {"", false, ""},
        {"0,1", false, ""},
        {"01 02 zz", false, ""},
        {"01\t02", false, ""},
        {"Memo1\r\n", false, ""},
    };
    for (const auto &c : cases) {
        // Rejected text must empty the output too, unlike in HexTextToCardinal.
        std::string bytes = "left over";
        EXPECT_EQ(HexTextToBytes(c.text, bytes), c.accepted) << c.text;
        EXPECT_EQ(spacedHex(bytes), c.bytes) << c.text;
    }
}

// Empty text passes, so a caller that needs a number must check for it separately.
TEST(IsDigitText, OnlyDecimalDigitsAndTheEmptyText) {
    const struct {
        const char *text;
        bool digits;
    } cases[] = {{"", true},    {"0123", true}, {"9600", true}, {"-1", false}, {"12a", false},
                 {" 1", false}, {"1 ", false},  {"/", false},   {":", false},  {"+1", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsDigitText(c.text), c.digits) << c.text;
}

} // namespace
