// Position reports: checksums, fields, and a track that stays on the globe.
#include "core/nmea.h"
#include "reports.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Checked here by hand, not through the routine that wrote it.
bool checksumHolds(const std::string &line) {
    // Six characters are the least that can hold '$', '*', two digits and CR LF. Checking the size
    // first also keeps the unsigned subtractions from wrapping round.
    if (line.size() < 6 || line[0] != '$' || line.substr(line.size() - 2) != "\r\n")
        return false;
    // The tail is five characters long: '*', two hex digits, CR and LF.
    const std::size_t star = line.size() - 5;
    if (line[star] != '*')
        return false;
    unsigned x = 0;
    // The sum covers what lies between '$' and '*', without either of them.
    for (std::size_t i = 1; i < star; ++i)
        x ^= static_cast<unsigned char>(line[i]);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", x);
    return line.substr(star + 1, 2) == digits;
}

// EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value; a refused
// position therefore fails the test but lets it run on.
Track at(double lat, double lon) {
    Track t;
    EXPECT_TRUE(TrackFromDegrees(lat, lon, t));
    return t;
}

constexpr std::time_t kNoon = 1714564800; // 2024-05-01 12:00:00 UTC

TEST(Reports, SentencesCarryTheirChecksumAndPosition) {
    // In degrees and minutes, 0.535390 * 60 is 32.1234 and 0.068815 * 60 is 4.1289, which gives
    // the fields 2232.1234 and 11404.1289.
    const Track t = at(22.535390, 114.068815);
    const std::string rmc = GprmcSentence(t, kNoon);
    const std::string gga = GpggaSentence(t, kNoon);
    const std::string fr = FrcmdSentence(t, "864");
    for (const std::string &line : {rmc, gga, fr})
        EXPECT_TRUE(checksumHolds(line)) << line;
    EXPECT_EQ(rmc.rfind("$GPRMC,120000.00,A,2232.1234,N,11404.1289,E,", 0), 0u) << rmc;
    EXPECT_NE(rmc.find(",010524,"), std::string::npos) << rmc;
    // The third argument is hundredths of a second and is padded to two digits: 7 becomes ".07".
    EXPECT_EQ(GpggaSentence(t, kNoon, 7).rfind("$GPGGA,120000.07,", 0), 0u);
    EXPECT_EQ(gga.rfind("$GPGGA,120000.00,2232.1234,N,11404.1289,E,1,", 0), 0u) << gga;
    EXPECT_EQ(fr.rfind("$FRCMD,864,_SendMessage,,2232.1234,N,11404.1289,E,", 0), 0u) << fr;
}

TEST(Reports, SatelliteSentencesCarryTheSky) {
    const std::vector<SkySatellite> gps = GpsSky(kNoon);
    const std::vector<SkySatellite> glonass = GlonassSky(kNoon);
    const std::string gsa = GpgsaSentence(gps);
    const std::string gpgsv = GsvSentences("GP", gps);
    const std::string glgsv = GsvSentences("GL", glonass);
    // The sentence has twelve satellite slots: eight are filled and four stay empty, but their
    // commas must remain so that the three figures after them keep their place.
    EXPECT_EQ(gsa, "$GPGSA,A,3,02,05,07,09,13,16,20,27,,,,,1.6,0.9,1.3*35\r\n");
    // Ten satellites at four to a sentence need three sentences, the last with two. Each repeats
    // the total, and the second number tells its place in the series.
    EXPECT_EQ(gpgsv.rfind("$GPGSV,3,1,10,02,64,012,", 0), 0u) << gpgsv;
    EXPECT_NE(gpgsv.find("$GPGSV,3,3,10,29,08,230,2"), std::string::npos) << gpgsv;
    EXPECT_NE(gpgsv.find(",30,03,330,*"), std::string::npos) << gpgsv; // in view, not tracked
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = gpgsv.find("\r\n", at)) != std::string::npos; at += 2) {
        ++lines;
        // Searching backwards from the line end finds the '$' of this sentence; adding 2 takes in
        // CR LF, which checksumHolds requires.
        const std::size_t start = gpgsv.rfind('$', at);
        EXPECT_TRUE(checksumHolds(gpgsv.substr(start, at + 2 - start)));
    }
    EXPECT_EQ(lines, 3u);
    EXPECT_TRUE(checksumHolds(glgsv)) << glgsv; // four satellites: one sentence

    // Read back as a terminal would: every satellite, with its strength and its use.
    NmeaDecoder d;
    d.feed(GpggaSentence(at(22.535390, 114.068815), kNoon) + gsa + gpgsv + glgsv);
    const NmeaState &s = d.state();
    // Groups are indexed in the order fed, GPS before GLONASS, which the checks below depend on.
    ASSERT_EQ(s.groupCount, 2);
    ASSERT_EQ(s.groups[0].count, gps.size());
    ASSERT_EQ(s.groups[1].count, glonass.size());
    for (std::size_t i = 0; i < gps.size(); ++i) {
        const SatelliteInView &got = s.groups[0].satellites[i];
        EXPECT_EQ(got.prn, gps[i].prn);
        EXPECT_EQ(got.elevation, gps[i].elevation);
        EXPECT_EQ(got.azimuth, gps[i].azimuth);
        // Strength 0 means in view but not tracked. It is sent as an empty field, and the decoder
        // reports that as -1 so that it can't be taken for a measured zero.
        EXPECT_EQ(got.snr, gps[i].snr == 0 ? -1 : gps[i].snr);
        EXPECT_EQ(IsUsed(s, GnssSystem::Gps, got.prn), gps[i].used) << got.prn;
    }
    EXPECT_EQ(SatellitesUsed(s), 8);
    EXPECT_EQ(CurrentFixMode(s), FixMode::Fix3D);
    EXPECT_EQ(d.counters().checksumErrors + d.counters().malformed, 0u);
}

TEST(Reports, SignalStrengthsWanderButStayNearTheirBase) {
    const std::vector<SkySatellite> a = GpsSky(kNoon);
    const std::vector<SkySatellite> b = GpsSky(kNoon + 1);
    // The strength depends on the time passed in, so neighbouring seconds differ for this
    // satellite while the same second gives the same sky again.
    EXPECT_NE(a[0].snr, b[0].snr);
    EXPECT_LE(std::abs(a[0].snr - 45), 2);
    EXPECT_EQ(a.back().snr, 0); // not tracked stays not tracked
}

TEST(Reports, SouthAndWestInNmeaWithZeroPaddedDegrees) {
    // The sign moves into S and W. 3.5 degrees is 3 degrees 30 minutes, written 0330.0000 with two
    // digits for degrees, and 7.25 becomes 00715.0000, as longitude takes three.
    const std::string rmc = GprmcSentence(at(-3.5, -7.25), kNoon);
    EXPECT_NE(rmc.find(",0330.0000,S,00715.0000,W,"), std::string::npos) << rmc;
}

TEST(Reports, TrackTurnsBeforeThePoleAndWrapsInLongitude) {
    // The start lies on the latitude limit and 0.0001 degrees short of the date line, so a hundred
    // steps put both rules to the test.
    Track t = at(89.0, 179.9999);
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
