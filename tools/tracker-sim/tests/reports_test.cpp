// Position reports: checksums, fields, and a track that stays on the globe.
#include "reports.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Checked here by hand, not through the routine that wrote it.
bool checksumHolds(const std::string &line) {
    if (line.size() < 6 || line[0] != '$' || line.substr(line.size() - 2) != "\r\n")
        return false;
    // The line ends in '*', two hex digits, CR and LF, five characters in all, so the minimum size
    // of six keeps star at 1 or more.
    const std::size_t star = line.size() - 5;
    if (line[star] != '*')
        return false;
    unsigned x = 0;
    // The XOR leaves out both '$' and '*'. It stays within one byte, so two digits and the
    // terminator fit.
    for (std::size_t i = 1; i < star; ++i)
        x ^= static_cast<unsigned char>(line[i]);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", x);
    return line.substr(star + 1, 2) == digits;
}

Track at(double lat, double lon) {
    Track t;
    // A failed conversion fails the test without stopping it, so t is still returned.
    EXPECT_TRUE(TrackFromDegrees(lat, lon, t));
    return t;
}

constexpr std::time_t kNoon = 1714564800; // 2024-05-01 12:00:00 UTC

TEST(Reports, SentencesCarryTheirChecksumAndPosition) {
    const Track t = at(22.535390, 114.068815);
    const std::string rmc = GprmcSentence(t, kNoon);
    const std::string gga = GpggaSentence(t, kNoon);
    const std::string fr = FrcmdSentence(t, "864");
    for (const std::string &line : {rmc, gga, fr})
        EXPECT_TRUE(checksumHolds(line)) << line;
    // rfind from position 0 can match only at the start. Minutes are the fraction times 60:
    // 0.535390 gives 32.1234, hence 2232.1234.
    EXPECT_EQ(rmc.rfind("$GPRMC,120000.00,A,2232.1234,N,11404.1289,E,", 0), 0u) << rmc;
    EXPECT_NE(rmc.find(",010524,"), std::string::npos) << rmc;
    EXPECT_EQ(gga.rfind("$GPGGA,120000.00,2232.1234,N,11404.1289,E,1,", 0), 0u) << gga;
    EXPECT_EQ(fr.rfind("$FRCMD,864,_SendMessage,,2232.1234,N,11404.1289,E,", 0), 0u) << fr;
}

TEST(Reports, SouthAndWestInNmeaWithZeroPaddedDegrees) {
    // The sign becomes the hemisphere letter: -7.25 is 7 degrees and 15 minutes, W.
    const std::string rmc = GprmcSentence(at(-3.5, -7.25), kNoon);
    EXPECT_NE(rmc.find(",0330.0000,S,00715.0000,W,"), std::string::npos) << rmc;
}

TEST(Reports, TrackTurnsBeforeThePoleAndWrapsInLongitude) {
    Track t = at(89.0, 179.9999);
    // Limits are checked after each step, since a final check alone would miss a passing
    // overshoot.
    for (int i = 0; i < 100; ++i) {
        t = Advance(t);
        EXPECT_LE(t.lat, 89 * kUnitsPerDegree);
        EXPECT_LE(t.lon, 180 * kUnitsPerDegree);
        EXPECT_GE(t.lon, -180 * kUnitsPerDegree);
    }
    EXPECT_LT(t.lon, 0); // went over the date line
    Track rejected;
    EXPECT_FALSE(TrackFromDegrees(90.5, 0, rejected));
    EXPECT_FALSE(TrackFromDegrees(0, -181, rejected));
}

} // namespace
