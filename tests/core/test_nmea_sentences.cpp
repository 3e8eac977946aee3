// Documented sentences of several receiver makes, each with what it must decode to, and the
// same sentences cut at every byte across two chunks.
#include "core/nmea.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The first satellite of the first group, and the total in view, which also covers the satellites
// not spelled out here.
struct FirstSatellite {
    GnssSystem system;
    SatelliteInView satellite;
    int inView;
};

// How many satellites one system's GSA lists as used; expectDecodes wants 0 for the other systems.
struct Used {
    GnssSystem system;
    int count;
};

// An optional left out of an entry is a claim too: expectDecodes requires the decoder to have no
// such value. The entries use designated initializers, so the members must stay in the order in
// which the entries name them.
struct Case {
    const char *source;
    // Held without a line ending, which the tests add. It must start with "$", because
    // expectDecodes takes the talker and the sentence type from fixed positions.
    const char *line;
    // The mode CurrentFixMode works out from this one sentence. RMC and GLL alone give Fix2D,
    // while a GGA gives Fix3D, Dgps or Rtk for quality 1, 2 or 4. A GSA alone stays at None even
    // when it reports fix type 3, as it brings no position.
    FixMode fix = FixMode::None;
    std::optional<double> lat = {};
    std::optional<double> lon = {};
    std::optional<double> alt = {};
    std::optional<int> timeMs = {};
    std::optional<NmeaDate> date = {};
    std::optional<double> knots = {};
    std::optional<double> course = {};
    std::optional<int> satellitesUsed = {};
    std::optional<double> hdop = {};
    std::optional<double> pdop = {};
    std::optional<double> vdop = {};
    // Set only where one GSV sentence is a complete sequence; left empty, it means that nothing
    // may be in view.
    std::optional<FirstSatellite> first = {};
    std::optional<Used> used = {};
    // For a sentence with a good checksum whose type is not decoded. It still counts as a sentence
    // and must leave the state empty.
    bool unknown = false;
};

// Milliseconds since midnight, the unit of NmeaState::timeMs: hms(8, 35, 59) is 30959 seconds, so
// 30959000.
constexpr int hms(int h, int m, int s, int ms = 0) {
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

// Sentences as the makers' manuals print them; the checksums are theirs where they give one.
const std::vector<Case> &cases() {
    // Built on the first call and shared by the three tests that walk it, so the returned
    // reference stays valid for the whole run.
    static const std::vector<Case> table = {
        {.source = "u-blox M8 RMC",
         .line = "$GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A*57",
         .fix = FixMode::Fix2D,
         .lat = 47 + 17.11437 / 60,
         .lon = 8 + 33.91522 / 60,
         .timeMs = hms(8, 35, 59),
         .date = NmeaDate{2002, 12, 9},
         .knots = 0.004,
         .course = 77.52},
        {.source = "u-blox M8 GGA",
         .line = "$GPGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,*5B",
         .fix = FixMode::Fix3D,
         .lat = 47 + 17.11399 / 60,
         .lon = 8 + 33.91590 / 60,
         .alt = 499.6,
         .timeMs = hms(9, 27, 25),
         .satellitesUsed = 8,
         .hdop = 1.01},
        {.source = "u-blox M8 GSA",
         .line = "$GPGSA,A,3,23,29,07,08,09,18,26,28,,,,,1.94,1.18,1.54*0D",
         .hdop = 1.18,
         .pdop = 1.94,
         .vdop = 1.54,
         .used = Used{GnssSystem::Gps, 8}},
        {.source = "u-blox M8 VTG",
         .line = "$GPVTG,77.52,T,,M,0.004,N,0.008,K,A*06",
         .knots = 0.004,
         .course = 77.52},
        {.source = "u-blox M8 GLL",
         .line = "$GPGLL,4717.11364,N,00833.91565,E,092321.00,A,A*60",
         .fix = FixMode::Fix2D,
         .lat = 47 + 17.11364 / 60,
         .lon = 8 + 33.91565 / 60,
         .timeMs = hms(9, 23, 21)},
        // The first of three: nothing is in view until the sequence's last sentence.
        {.source = "u-blox M8 GSV",
         .line = "$GPGSV,3,1,10,23,38,230,44,29,71,156,47,07,29,116,41,08,09,081,36*7F"},
        {.source = "NMEA 0183 reference RMC, NMEA 2.0 without a mode",
         .line = "$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68",
         .fix = FixMode::Fix2D,
         .lat = 49 + 16.45 / 60,
         .lon = -(123 + 11.12 / 60),
         .timeMs = hms(22, 54, 46),
         .date = NmeaDate{1994, 11, 19},
         .knots = 0.5,
         .course = 54.7},
        {.source = "NMEA 0183 reference GGA",
         .line = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
         .fix = FixMode::Fix3D,
         .lat = 48 + 7.038 / 60,
         .lon = 11 + 31.0 / 60,
         .alt = 545.4,
         .timeMs = hms(12, 35, 19),
         .satellitesUsed = 8,
         .hdop = 0.9},
        {.source = "NMEA 0183 reference GSA, gaps in the PRN list",
         .line = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39",
         .hdop = 1.3,
         .pdop = 2.5,
         .vdop = 2.1,
         .used = Used{GnssSystem::Gps, 5}},
        {.source = "NMEA 0183 reference VTG, NMEA 2.0 without a mode",
         .line = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
         .knots = 5.5,
         .course = 54.7},
        {.source = "SiRF GLL with an empty mode",
         .line = "$GPGLL,4916.45,N,12311.12,W,225444,A,*1D",
         .fix = FixMode::Fix2D,
         .lat = 49 + 16.45 / 60,
         .lon = -(123 + 11.12 / 60),
         .timeMs = hms(22, 54, 44)},
        {.source = "Quectel L76 GNRMC",
         .line = "$GNRMC,013732.000,A,3150.7238,N,11711.7278,E,0.00,0.00,220413,,,A*76",
         .fix = FixMode::Fix2D,
         .lat = 31 + 50.7238 / 60,
         .lon = 117 + 11.7278 / 60,
         .timeMs = hms(1, 37, 32),
         .date = NmeaDate{2013, 4, 22},
         .knots = 0.0,
         .course = 0.0},
        {.source = "Quectel L76 GNGGA, geoid below the ellipsoid",
         .line = "$GNGGA,013732.000,3150.7238,N,11711.7278,E,1,12,0.9,61.6,M,-2.2,M,,*64",
         .fix = FixMode::Fix3D,
         .lat = 31 + 50.7238 / 60,
         .lon = 117 + 11.7278 / 60,
         .alt = 61.6,
         .timeMs = hms(1, 37, 32),
         .satellitesUsed = 12,
         .hdop = 0.9},
        {.source = "NMEA 4.11 GNGSA with system ID 1",
         .line = "$GNGSA,A,3,10,24,12,32,25,,,,,,,,1.1,0.9,0.7,1*3D",
         .hdop = 0.9,
         .pdop = 1.1,
         .vdop = 0.7,
         .used = Used{GnssSystem::Gps, 5}},
        {.source = "NMEA 4.11 GNGSA with system ID 2",
         .line = "$GNGSA,A,3,78,79,70,,,,,,,,,,1.1,0.9,0.7,2*3A",
         .hdop = 0.9,
         .pdop = 1.1,
         .vdop = 0.7,
         .used = Used{GnssSystem::Glonass, 3}},
        {.source = "GLONASS GSV, one satellite not tracked",
         .line = "$GLGSV,1,1,04,78,58,049,33,79,30,317,28,70,59,167,35,88,28,064,*69",
         .first = FirstSatellite{GnssSystem::Glonass, {78, 58, 49, 33}, 4}},
        {.source = "BeiDou GSV, three-digit PRNs",
         .line = "$BDGSV,1,1,02,201,45,120,40,202,30,220,38*67",
         .first = FirstSatellite{GnssSystem::BeiDou, {201, 45, 120, 40}, 2}},
        {.source = "NMEA 4.10 Galileo GSV with signal ID 7",
         .line = "$GAGSV,1,1,03,02,45,120,40,11,30,220,38,12,10,300,,7*4D",
         .first = FirstSatellite{GnssSystem::Galileo, {2, 45, 120, 40}, 3}},
        {.source = "NovAtel OEM GGA, differential",
         .line = "$GPGGA,134658.00,5106.9792,N,11402.3003,W,2,09,1.0,1048.47,M,-16.27,M,08,"
                 "AAAA*60",
         .fix = FixMode::Dgps,
         .lat = 51 + 6.9792 / 60,
         .lon = -(114 + 2.3003 / 60),
         .alt = 1048.47,
         .timeMs = hms(13, 46, 58),
         .satellitesUsed = 9,
         .hdop = 1.0},
        {.source = "Trimble GGA, RTK fixed, eight decimals of minutes",
         .line = "$GPGGA,172814.0,3723.46587704,N,12202.26957864,W,4,6,1.2,18.893,M,-25.669,M,"
                 "2.0,0031*49",
         .fix = FixMode::Rtk,
         .lat = 37 + 23.46587704 / 60,
         .lon = -(122 + 2.26957864 / 60),
         .alt = 18.893,
         .timeMs = hms(17, 28, 14),
         .satellitesUsed = 6,
         .hdop = 1.2},
        {.source = "SiRF GGA before the first fix",
         .line = "$GPGGA,002153.000,,,,,0,00,99.0,,M,0.0,M,,0000*4D",
         .timeMs = hms(0, 21, 53),
         .satellitesUsed = 0,
         .hdop = 99.0},
        {.source = "SiRF RMC before the first fix",
         .line = "$GPRMC,002153.000,V,,,,,,,010112,,,N*4B",
         .timeMs = hms(0, 21, 53),
         .date = NmeaDate{2012, 1, 1}},
        // The last of a sequence whose start this stream never had.
        {.source = "GSV padded with an empty satellite",
         .line = "$GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,,,,,*4D"},
        {.source = "u-blox PUBX position",
         .line = "$PUBX,00,081350.00,4717.113210,N,00833.915187,E,546.589,G3,2.1,2.0,0.007,"
                 "77.52,0.007,,0.92,1.19,0.77,9,0,0*5F",
         .unknown = true},
        {.source = "ZDA", .line = "$GPZDA,201530.00,04,07,2002,00,00*60", .unknown = true},
    };
    return table;
}

// Expects a decoder that has been given this one sentence and nothing else, because the counters
// are compared as totals and unlisted values must be missing. Feeding it a second sentence first
// would break both.
void expectDecodes(const Case &c, const NmeaDecoder &d) {
    SCOPED_TRACE(c.source);
    const NmeaState &s = d.state();
    EXPECT_EQ(d.counters().sentences, 1u);
    EXPECT_EQ(d.counters().checksumErrors, 0u);
    EXPECT_EQ(d.counters().malformed, 0u);
    // An unknown sentence is counted here in addition to the sentence counter, which is 1 either
    // way.
    EXPECT_EQ(d.counters().unknown, c.unknown ? 1u : 0u);
    EXPECT_EQ(CurrentFixMode(s), c.fix);
    // The ASSERT leaves only this lambda, so a missing value is never dereferenced and the
    // remaining fields are still compared. Both sides must agree on presence before the numbers
    // are looked at.
    const auto near = [](const std::optional<double> &got, const std::optional<double> &want,
                         const char *what) {
        ASSERT_EQ(got.has_value(), want.has_value()) << what;
        if (want) {
            // For a coordinate, 1e-9 degrees is about a tenth of a millimetre, fine enough to show
            // a lost decimal in the eight-decimal minutes of the RTK entry.
            EXPECT_NEAR(*got, *want, 1e-9) << what;
        }
    };
    near(s.latitude, c.lat, "latitude");
    near(s.longitude, c.lon, "longitude");
    near(s.altitude, c.alt, "altitude");
    near(s.speedKnots, c.knots, "speed");
    near(s.course, c.course, "course");
    near(s.hdop, c.hdop, "HDOP");
    near(s.pdop, c.pdop, "PDOP");
    near(s.vdop, c.vdop, "VDOP");
    EXPECT_EQ(s.timeMs, c.timeMs);
    // Only position sentences say whose solution it is.
    const bool position = std::string_view(c.line).substr(3, 3) == "RMC" ||
                          std::string_view(c.line).substr(3, 3) == "GGA" ||
                          std::string_view(c.line).substr(3, 3) == "GLL";
    // The two letters after "$" for a position sentence, two zero characters for the rest. For
    // "$GNRMC" that is 'G', 'N'. A GSA or GSV must leave the talker unset.
    const std::array<char, 2> talker =
        position ? std::array<char, 2>{c.line[1], c.line[2]} : std::array<char, 2>{};
    EXPECT_EQ(s.talker, talker);
    EXPECT_EQ(s.date, c.date);
    EXPECT_EQ(s.satellitesUsed, c.satellitesUsed);
    if (c.first) {
        // Checked first because the next lines read groups[0]. Unlike the ASSERT in the lambda, a
        // failure here ends the whole function.
        ASSERT_EQ(s.groupCount, 1);
        EXPECT_EQ(s.groups[0].system, c.first->system);
        EXPECT_EQ(s.groups[0].satellites[0], c.first->satellite);
        EXPECT_EQ(SatellitesInView(s), c.first->inView);
    } else {
        // This also covers the two GSV entries that are parts of longer sequences, the first of
        // three and the last of three: neither may show a satellite on its own.
        EXPECT_EQ(SatellitesInView(s), 0);
    }
    // All systems are walked, so a GSA credited to the wrong one fails twice: once for the missing
    // count and once for the extra.
    for (std::size_t sys = 0; sys < kGnssSystems; ++sys)
        EXPECT_EQ(s.used[sys].count,
                  c.used && std::size_t(c.used->system) == sys ? c.used->count : 0)
            << GnssSystemName(GnssSystem(sys));
}

TEST(NmeaDecoder, DocumentedSentencesDecodeToTheirValues) {
    for (const Case &c : cases()) {
        // A new decoder for each case, since values persist from one sentence to the next and
        // would hide a field that was not decoded.
        NmeaDecoder d;
        d.feed(std::string(c.line) + "\r\n");
        expectDecodes(c, d);
    }
}

// State, counters and track are compared together, because a chunk boundary could leave the values
// right and still count a sentence twice or add a second track point.
void expectSame(const NmeaDecoder &got, const NmeaDecoder &whole) {
    EXPECT_TRUE(got.state() == whole.state());
    EXPECT_EQ(got.counters(), whole.counters());
    EXPECT_TRUE(got.track() == whole.track());
}

// The decoder has to carry an unfinished line from one feed() to the next. Wherever the cut falls,
// inside a number, before the "*" or between the checksum digits, the result must equal that of a
// single feed.
TEST(NmeaDecoder, EverySentenceCutAnywhereAcrossTwoChunksDecodesAsWhole) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.source);
        const std::string line = std::string(c.line) + "\r\n";
        NmeaDecoder whole;
        whole.feed(line);
        // Both ends are included, so an empty chunk comes first at cut 0 and last at cut
        // line.size(). The cut between CR and LF makes the LF arrive alone, where it must not
        // count as another line.
        for (std::size_t cut = 0; cut <= line.size(); ++cut) {
            NmeaDecoder d;
            d.feed(line.substr(0, cut));
            d.feed(line.substr(cut));
            expectSame(d, whole);
            // Agreement with the undivided run is not enough, as both could be wrong in the same
            // way; the table is the independent measure.
            expectDecodes(c, d);
        }
    }
}

// Unlike the test above, values, GSV sequences and the track here build up over many sentences, so
// a cut can also upset what one sentence leaves for the next.
TEST(NmeaDecoder, WholeStreamCutAnywhereDecodesAsWhole) {
    std::string stream;
    for (const Case &c : cases())
        stream += std::string(c.line) + "\r\n";
    NmeaDecoder whole;
    whole.feed(stream);
    // Each entry is one sentence, and the unknown types count as well.
    EXPECT_EQ(whole.counters().sentences, cases().size());
    // Without at least one point, the track comparison below would only compare two empty tracks.
    EXPECT_FALSE(whole.track().points().empty());
    // The whole stream is fed again for each cut, so the work grows with the square of its length;
    // keep that in mind when adding entries.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        NmeaDecoder d;
        d.feed(std::string_view(stream).substr(0, cut));
        d.feed(std::string_view(stream).substr(cut));
        expectSame(d, whole);
    }
}

} // namespace
