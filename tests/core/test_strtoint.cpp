// The standard integer conversion and its guarded wrapper, at their boundaries.
#include "core/exception.h"
#include "core/icaldata.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Runs tables of texts through the plain conversion and through its wrapper, and holds down where
// the two differ. The plain one takes leading spaces and hex prefixes and raises an error carrying
// the whole text for what it cannot read. The wrapper answers 0 for a text of the wrong shape, but
// passes a decimal text of up to ten digits on, so an out-of-range one still raises the plain
// conversion's error.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct ValueCase {
    const char *text;
    std::int32_t value;
};

TEST(StrToInt, AcceptedTexts) {
    // Hex texts fill the 32 bits and wrap: $FFFFFFFF is -1, and its negation is 1. Decimal texts
    // must fit the signed range. Leading zeros do not count as size, so $0FFFFFFFF is accepted
    // while $100000000 is not.
    const ValueCase cases[] = {
        {"0", 0},
        {"42", 42},
        {" 42", 42},
        {"   -5", -5},
        {"+17", 17},
        {"-0", 0},
        {"007", 7},
        {"0000000012", 12},
        {"000000000000000042", 42},
        {"2147483647", 2147483647},
        {"+2147483647", 2147483647},
        {"-2147483648", kMin},
        {"$1F", 31},
        {"x1F", 31},
        {"X1f", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"+$10", 16},
        {" $10", 16},
        {"$FFFFFFFF", -1},
        {"$0FFFFFFFF", -1},
        {"$000000000001", 1},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", kMin},
        {"-$80000000", kMin},
        {"-$FFFFFFFF", 1},
        {"-1", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RejectedTextsRaiseTheConversionErrorWithTheWholeText) {
    for (const char *text : {"",
                             " ",
                             "+",
                             "-",
                             "42 ",
                             " 42 ",
                             "- 5",
                             "+-5",
                             "--5",
                             "2147483648",
                             "-2147483649",
                             "+2147483648",
                             "99999999999",
                             "$100000000",
                             "$FFFFFFFFF",
                             "$",
                             "x",
                             "0x",
                             "-$",
                             "$G",
                             "$1G",
                             "1e3",
                             "12a",
                             "\t5",
                             "0x 1",
                             "$-1",
                             "abc",
                             "1,000"}) {
        try {
            (void)StrToInt(text);
            // Without this a text that converts quietly would pass, since the check on the message
            // runs only in the handler.
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(StrToInt, ConversionErrorIsTheProgramsException) {
    // Handlers for the base type must catch it as well.
    EXPECT_THROW((void)StrToInt("abc"), Exception);
}

TEST(SafeStrToInt, RejectedTextsGiveZero) {
    // Eleven digits are refused by length, not value: 00000000001 gives 0, not 1. A hex text such
    // as $10 gives 0 here though StrToInt reads 16.
    for (const char *text : {"", "+", "-", " 17", "17 ", "1e3", "12345678901", "00000000001", "$10",
                             "0x10", "++1", "+-1", "1-"})
        EXPECT_EQ(SafeStrToInt(text), 0) << text;
}

TEST(SafeStrToInt, DigitTextsConvert) {
    // The sign is not counted among the ten digits, so -0000000001 still converts.
    const ValueCase cases[] = {
        {"+17", 17},
        {"-17", -17},
        {"0000000012", 12},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", kMin},
        {"-0000000001", -1},
        {"115200", 115200},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SafeStrToInt(c.text), c.value) << c.text;
}

TEST(SafeStrToInt, TenDigitsOutOfRangeLetTheConversionErrorThrough) {
    // Callers of the wrapper still have to expect this error: ten digits pass its check on form,
    // and only the conversion finds them too large.
    for (const char *text : {"2147483648", "-2147483649", "9999999999", "+4294967295"}) {
        try {
            (void)SafeStrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

} // namespace
