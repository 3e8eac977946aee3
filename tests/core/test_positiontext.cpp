// The position view's texts: units, hemispheres, unknown values, the status line.
#include "core/positiontext.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Checks the exact strings the position view shows: values with units, the time, the status line
// and distances. A missing value is passed as {} and comes out as kUnknownValue. The last test
// repeats one conversion under a comma-decimal locale, where the point must stay.
TEST(PositionText, ValuesInReadableUnits) {
    EXPECT_EQ(LatitudeText(22.53539), "22.535390° N");
    EXPECT_EQ(LatitudeText(-33.5), "33.500000° S");
    // The hemisphere follows the sign of the input, even where the digits round to zero.
    EXPECT_EQ(LongitudeText(-0.0000004), "0.000000° W");
    EXPECT_EQ(LongitudeText(114.0688153), "114.068815° E");
    EXPECT_EQ(AltitudeText(-2.25), "-2.2 m"); // round half to even of the binary value
    EXPECT_EQ(AltitudeText(-0.04), "0.0 m");
    // 4.0 knots times 1.852 is 7.408 km/h.
    EXPECT_EQ(SpeedText(4.0), "7.4 km/h (4.0 kn)");
    EXPECT_EQ(CourseText(54.0), "54.0°");
    EXPECT_EQ(DopText(0.9), "0.90");
    for (const std::string &unknown :
         {LatitudeText({}), AltitudeText({}), SpeedText({}), CourseText({}), DopText({}),
          UtcText({}, NmeaDate{2024, 5, 1})})
        EXPECT_EQ(unknown, kUnknownValue);
}

TEST(PositionText, UtcWithAndWithoutTheDate) {
    EXPECT_EQ(UtcText(43200250, NmeaDate{2024, 5, 1}), "2024-05-01 12:00:00.25 UTC");
    EXPECT_EQ(UtcText(5000, std::nullopt), "00:00:05.00 UTC");
    // 86,400,500 ms is half a second past 24 hours: a leap second, shown as second 60 of the same
    // day.
    EXPECT_EQ(UtcText(86400500, NmeaDate{2016, 12, 31}), "2016-12-31 23:59:60.50 UTC");
}

TEST(PositionText, StatusLine) {
    EXPECT_EQ(StatusText({FixMode::Fix3D, 8, 14, 340, 9, 0}),
              "3D fix, 8 of 14 satellites used, last sentence 0.3 s ago, 9 sentences/s, "
              "0 checksum errors");
    EXPECT_EQ(StatusText({FixMode::None, 0, 0, std::nullopt, 0, 1}),
              "no fix, 0 of 0 satellites used, no sentence yet, 0 sentences/s, "
              "1 checksum error");
}

TEST(PositionText, ScaleBarDistances) {
    EXPECT_EQ(DistanceText(0.5), "0.5 m");
    EXPECT_EQ(DistanceText(50), "50 m");
    EXPECT_EQ(DistanceText(2000), "2.0 km");
    EXPECT_EQ(DistanceText(20000), "20 km");
}

TEST(PositionText, CommaDecimalLocaleChangesNothing) {
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    const std::string text = AltitudeText(35.0);
    // The locale belongs to the whole process, so it is put back before the check.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, "35.0 m");
}

} // namespace
