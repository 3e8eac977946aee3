// Field readers: decimals, coordinates, time and date, as receivers write them.
#include "core/nmeafields.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// The return value is the number of fields in the text, not the number stored: 30 commas make 31
// fields. A caller must not use it unchecked as a bound for indexing the array.
TEST(NmeaFields, SplitKeepsEmptyFieldsAndCountsBeyondTheArray) {
    NmeaFields f;
    EXPECT_EQ(SplitNmeaFields("GPGLL,,A,", f), 4u);
    EXPECT_EQ(f[0], "GPGLL");
    EXPECT_EQ(f[1], "");
    EXPECT_EQ(f[3], "");
    EXPECT_EQ(SplitNmeaFields(std::string(30, ','), f), 31u);
}

// The accepted form is an optional sign and digits with at most one point, and at least one digit
// on either side of it. Exponents, blanks and a 20-digit number are refused.
TEST(NmeaFields, Decimals) {
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"499.6", true, 499.6}, {"-16.27", true, -16.27},
        {"+2", true, 2},        {"007", true, 7},
        {".5", true, 0.5},      {"5.", true, 5},
        {"", false, 0},         {"-", false, 0},
        {".", false, 0},        {"1.2.3", false, 0},
        {"1e3", false, 0},      {" 1", false, 0},
        {"1,5", false, 0},      {"12345678901234567890", false, 0},
    };
    for (const auto &c : cases) {
        double v = -999;
        EXPECT_EQ(ParseNmeaDecimal(c.text, v), c.ok) << c.text;
        // The value is compared only on success; nothing is promised here about the output after a
        // failure.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NmeaFields, DecimalsIgnoreACommaDecimalLocale) {
    // Only where the machine has such a locale; the reader must not ask the C library.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    double v = 0;
    const bool ok = ParseNmeaDecimal("1.25", v);
    // The locale belongs to the whole process, so it goes back to "C" before the checks and cannot
    // leak into later tests.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(ok);
    EXPECT_EQ(v, 1.25);
}

// The last two digits before the point are minutes and the ones before them degrees, two for a
// latitude and three for a longitude. South and west negate: "0330.0000" S is -(3 + 30 / 60) =
// -3.5. Exactly 90 and 180 degrees pass, anything above fails, and minutes must stay below 60.
TEST(NmeaFields, Coordinates) {
    const struct {
        const char *text;
        const char *hemisphere;
        bool latitude;
        bool ok;
        double degrees;
    } cases[] = {
        {"4717.11437", "N", true, true, 47 + 17.11437 / 60},
        {"0330.0000", "S", true, true, -3.5},
        {"00715.0000", "W", false, true, -7.25},
        {"9000.0000", "N", true, true, 90.0},
        {"18000.0", "E", false, true, 180.0},
        {"4717", "N", true, true, 47 + 17.0 / 60},
        {"9000.0001", "N", true, false, 0},
        {"18000.0001", "W", false, false, 0},
        {"4760.0000", "N", true, false, 0},
        {"717.11437", "N", true, false, 0},  // a degree digit missing
        {"04717.1143", "N", true, false, 0}, // longitude width in a latitude
        {"4717.11437", "E", true, false, 0}, // wrong hemisphere letter for the field
        {"4717.11437", "", true, false, 0},
        {"47a7.11437", "N", true, false, 0},
        {"-4717.1143", "N", true, false, 0},
    };
    for (const auto &c : cases) {
        double v = 0;
        const bool ok = c.latitude ? ParseLatitude(c.text, c.hemisphere, v)
                                   : ParseLongitude(c.text, c.hemisphere, v);
        EXPECT_EQ(ok, c.ok) << c.text << c.hemisphere;
        if (c.ok) {
            EXPECT_NEAR(v, c.degrees, 1e-12) << c.text;
        }
    }
}

// Times become milliseconds since midnight. Digits past the third decimal are cut, not rounded, so
// .9999 gives 999. A leap second yields 86400500, which means a result can exceed the last
// millisecond of an ordinary day.
TEST(NmeaFields, TimesAndDates) {
    int ms = 0;
    EXPECT_TRUE(ParseNmeaTime("092725.345", ms));
    EXPECT_EQ(ms, ((9 * 60 + 27) * 60 + 25) * 1000 + 345);
    EXPECT_TRUE(ParseNmeaTime("235960.5", ms)); // a leap second, after the day's last
    EXPECT_EQ(ms, 86400500);
    EXPECT_TRUE(ParseNmeaTime("000000.9999", ms));
    EXPECT_EQ(ms, 999);
    // UTC inserts a leap second only as 23:59:60; "123460" would read as 12:35:00.
    for (const char *bad :
         {"", "0927", "240000", "126000", "123460", "235860", "092725,00", "09272a", "092725."})
        EXPECT_FALSE(ParseNmeaTime(bad, ms)) << bad;

    // Two-digit years fall in two centuries: 94 reads as 1994 but 79 as 2079. The reader checks
    // the digits and leaves the question whether the day exists to IsCalendarDate.
    NmeaDate d;
    EXPECT_TRUE(ParseNmeaDate("191194", d));
    EXPECT_EQ(d, (NmeaDate{1994, 11, 19}));
    EXPECT_TRUE(ParseNmeaDate("010179", d));
    EXPECT_EQ(d.year, 2079);
    EXPECT_TRUE(ParseNmeaDate("310224", d)); // digits that read, though no such day
    EXPECT_EQ(d, (NmeaDate{2024, 2, 31}));
    for (const char *bad : {"", "01010", "0101011", "01a101", "-10101"})
        EXPECT_FALSE(ParseNmeaDate(bad, d)) << bad;
}

// This is the check ParseNmeaDate leaves out. 2000 is a leap year although it is a century, and
// day 0, month 0 and month 13 must fail without a month length being looked up out of range.
TEST(NmeaFields, CalendarDates) {
    const struct {
        NmeaDate date;
        bool ok;
    } cases[] = {
        {{2024, 2, 29}, true}, {{2023, 2, 29}, false}, {{2000, 2, 29}, true},
        {{1999, 2, 28}, true}, {{2024, 2, 31}, false}, {{2024, 4, 31}, false},
        {{2024, 4, 30}, true}, {{2024, 12, 31}, true}, {{2024, 1, 32}, false},
        {{2024, 1, 0}, false}, {{2024, 0, 1}, false},  {{2024, 13, 1}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsCalendarDate(c.date), c.ok)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

} // namespace
