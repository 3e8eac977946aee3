// How the decoder finds sentences in a real line: endings, checksums, garbage, binary data.
#include "core/frame.h"
#include "core/nmea.h"
#include "core/sentence.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both sentences are kept without a line ending, so tests can add one, join them or cut them. kGga
// brings altitude and satellite count, and only kRmc brings a date, which is how some tests tell
// that it was decoded. kRmc is also cut at fixed positions, so its layout matters.
const std::string kGga =
    "$GPGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,*5B";
const std::string kRmc = "$GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A*57";

// CR and LF each end a line, and the empty line between the two characters of a pair is ignored:
// it counts neither as a sentence nor as dropped.
TEST(NmeaStream, AnyLineEndingEndsASentence) {
    for (const char *ending : {"\r\n", "\n", "\r", "\n\r", "\r\r\n"}) {
        NmeaDecoder d;
        d.feed(kGga + ending + kRmc + ending);
        EXPECT_EQ(d.counters().sentences, 2u) << ending;
        EXPECT_EQ(d.counters().dropped, 0u) << ending;
        EXPECT_TRUE(d.state().date.has_value()) << ending;
    }
}

TEST(NmeaStream, BadChecksumCountsAndChangesNothing) {
    NmeaDecoder d;
    d.feed(kGga + "\r\n");
    const NmeaState before = d.state();
    std::string wrong = kRmc;
    // Turns the checksum 57 into 58, leaving the body intact.
    wrong[wrong.size() - 1] = '8';
    // In turn: a wrong digit, one digit missing, one digit too many, a character that is not hex,
    // and a changed body under the old checksum. All five count as checksum errors.
    for (const std::string &bad :
         {wrong, kRmc.substr(0, kRmc.size() - 1), kRmc + "0",
          kRmc.substr(0, kRmc.size() - 2) + "G7",
          std::string("$GPGGA,092725.00,4717.11399,N,00833.91590,E,0,00,,,M,,M,,*5B")}) {
        d.feed(bad + "\r\n");
        EXPECT_TRUE(d.state() == before) << bad;
    }
    EXPECT_EQ(d.counters().checksumErrors, 5u);
    EXPECT_EQ(d.counters().sentences, 1u);
}

// A sentence without "*" is accepted because a line ending closes it; when a "$" cuts it short
// instead, it is dropped, as the run-together test shows.
TEST(NmeaStream, LowerCaseChecksumDigitsAndNoChecksumAtAllAreAccepted) {
    NmeaDecoder d;
    d.feed("$GPGSA,A,3,23,29,07,08,09,18,26,28,,,,,1.94,1.18,1.54*0d\r\n"
           "$GPVTG,077.5,T,,M,1.5,N,,K,A*22\r\n"
           "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n");
    EXPECT_EQ(d.counters().sentences, 3u);
    EXPECT_EQ(d.counters().checksumErrors, 0u);
    EXPECT_NEAR(*d.state().course, 77.5, 1e-12);
    EXPECT_NEAR(*d.state().altitude, 545.4, 1e-12);
}

TEST(NmeaStream, GarbageBinaryAndFramesAroundSentencesAreSkipped) {
    NmeaDecoder clean;
    // The reference is the same two sentences in the same order, so whatever the noise leaves in
    // the state shows up as a difference.
    clean.feed(kGga + "\r\n" + kRmc + "\r\n");

    // A device frame, random bytes with a stray "$", a line cut by a binary byte, an
    // overlong line, a "$" restarting a line, an unterminated sentence closed by the next one.
    std::string noisy = BuildDeviceFrame(std::string("\xD0\x00\x01\x00\x00\x10\x00", 7));
    noisy += std::string("\x01\xFF$\x80junk", 8);
    // The rest of kRmc has no "$" of its own, so it must be skipped up to the next one rather than
    // read as a sentence.
    noisy += "$GPRMC,1234\x02" + kRmc.substr(12) + "\r\n";
    noisy += "$GPTXT," + std::string(200, 'x') + "\r\n";
    noisy += "$GPGGA,0927" + kGga + "\r\n";
    noisy += kRmc;
    noisy += "\r\n";
    NmeaDecoder d;
    d.feed(noisy);
    EXPECT_TRUE(d.state() == clean.state());
    EXPECT_EQ(d.counters().sentences, 2u);
    // One each for the stray "$" cut by a binary byte, the RMC cut by 0x02, the overlong line and
    // the GGA restarted by "$". Bytes outside a started line are not counted.
    EXPECT_EQ(d.counters().dropped, 4u);
    EXPECT_EQ(d.counters().checksumErrors, 0u);
}

TEST(NmeaStream, ALineOneCharacterLongerThanAnySentenceIsDroppedWholeOrByteByByte) {
    // The limit counts the characters after "$": "$GPTXT," has six of those, so length - 6 more
    // make exactly length.
    for (const std::size_t length : {kMaxNmeaLine, kMaxNmeaLine + 1}) {
        const std::string line = "$GPTXT," + std::string(length - 6, 'x') + "\r\n";
        NmeaDecoder whole, bytewise;
        whole.feed(line + kRmc + "\r\n");
        // Each feed gets one character, so the limit must hold over many calls and not just within
        // one chunk. The overlong line must still be counted once.
        for (const char c : line + kRmc + "\r\n")
            bytewise.feed(std::string_view(&c, 1));
        for (const NmeaDecoder *d : {&whole, &bytewise}) {
            EXPECT_EQ(d->counters().dropped, length > kMaxNmeaLine ? 1u : 0u) << length;
            // The line that just fits counts as a sentence beside the RMC, although its type
            // brings no values. The longer one leaves the RMC alone.
            EXPECT_EQ(d->counters().sentences, length > kMaxNmeaLine ? 1u : 2u) << length;
            EXPECT_TRUE(d->state().date.has_value()) << "the next sentence still counts";
        }
    }
}

// With no line end between them, the next "$" closes a sentence, and only a complete checksum
// proves that nothing was lost before it.
TEST(NmeaStream, SentencesRunTogetherWithoutLineEndsNeedTheirChecksum) {
    NmeaDecoder d;
    d.feed(kGga + kRmc + "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K$GPZDA*00\r\n");
    EXPECT_EQ(d.counters().sentences, 2u); // GGA and RMC; the VTG without "*" may be cut
    EXPECT_EQ(d.counters().dropped, 1u);
    EXPECT_EQ(d.counters().checksumErrors, 1u); // "$GPZDA*00" has the wrong one
    // The speed of the RMC, not the 5.5 of the dropped VTG.
    EXPECT_NEAR(*d.state().speedKnots, 0.004, 1e-12);
}

// A sentence has to be read completely before any of it is stored. The GGA bodies carry a time one
// second later than the first sentence, so even a time stored too early would change the state.
TEST(NmeaStream, MalformedFieldsLeaveTheStateAsItWas) {
    NmeaDecoder d;
    d.feed(kGga + "\r\n");
    const NmeaState before = d.state();
    for (const char *body : {
             "GPGGA,092726.00,4760.00000,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,",
             "GPGGA,092726.00,4717.1,X,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,",
             "GPGGA,092726.00,4717.1,N,00833.91590,E,1,08,1.0.1,499.6,M,48.0,M,,",
             "GPGGA,256000.00,4717.1,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,",
             "GPGGA,092726.00,9100.0,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,",
             "GPRMC,083559.00,Q,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A",
             "GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,31120,,,A",
             "GPRMC,083559.00,A,4717.11437,N,00833.91522,E",
             "GPGSA,A,4,23,,,,,,,,,,,,1.94,1.18,1.54",
             "GPGSV,2,3,08,01,40,083,46",
             "GPGSV,1,1,01,01,91,083,46",
             "GPGSV,1,1,01,01,40,083",
         }) {
        // FreeSentence makes a sentence the decoder accepts as such, so it is the fields that get
        // refused here. "GPGSV,2,3" claims to be the third of two, and the last body lacks its
        // signal field altogether, which is not the same as leaving it empty.
        d.feed(FreeSentence(body) + "\r\n");
        EXPECT_TRUE(d.state() == before) << body;
    }
    EXPECT_EQ(d.counters().malformed, 12u);
    // The first GGA's point; the refused positions added none.
    EXPECT_EQ(d.track().points().size(), 1u);
}

// A value no receiver can report is taken as missing, as if the field were empty, and the
// sentence counts as malformed; the values just inside stay.
TEST(NmeaStream, ValuesNoReceiverCanReportAreTakenAsMissing) {
    // In each template one field varies and the others are valid, so any difference comes from
    // that field. The two VTG speed templates leave the other unit empty, so a refused speed has
    // nothing to fall back on.
    const char *rmcDate = "GPRMC,120000.00,A,4807.038,N,01131.000,E,1.0,90.0,%,,,A";
    const char *rmcSpeed = "GPRMC,120000.00,A,4807.038,N,01131.000,E,%,90.0,010524,,,A";
    const char *rmcCourse = "GPRMC,120000.00,A,4807.038,N,01131.000,E,1.0,%,010524,,,A";
    const char *ggaHdop = "GPGGA,120000.00,4807.038,N,01131.000,E,1,08,%,545.4,M,46.9,M,,";
    const char *ggaAltitude = "GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,%,M,46.9,M,,";
    const char *gsaPdop = "GPGSA,A,3,04,05,,09,12,,,24,,,,,%,1.3,2.1";
    const char *gsaVdop = "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,%";
    const char *vtgCourse = "GPVTG,%,T,034.4,M,005.5,N,010.2,K";
    const char *vtgKnots = "GPVTG,054.7,T,034.4,M,%,N,,K";
    const char *vtgKmh = "GPVTG,054.7,T,034.4,M,,N,%,K";
    const struct {
        const char *body; // "%" marks the field
        const char *value;
        bool kept;
    } cases[] = {
        {rmcDate, "310224", false},
        {rmcDate, "290223", false},
        {rmcDate, "310424", false},
        {rmcDate, "321202", false},
        {rmcDate, "011324", false},
        {rmcDate, "000124", false},
        {rmcDate, "290224", true},
        {rmcDate, "311224", true},
        // Faster than anything that flies, 5000 kn (9260 km/h), or backwards.
        {rmcSpeed, "5000.0", true},
        {rmcSpeed, "5000.1", false},
        {rmcSpeed, "-0.1", false},
        {rmcSpeed, "1234567890123456789", false},
        {vtgKnots, "5001", false},
        {vtgKmh, "9259.9", true},
        {vtgKmh, "9261", false},
        {vtgKmh, "-3", false},
        {rmcCourse, "360.0", true},
        {rmcCourse, "0.0", true},
        {rmcCourse, "360.1", false},
        {rmcCourse, "-0.5", false},
        {vtgCourse, "400", false},
        // Beyond 100 km above or below the sea.
        {ggaAltitude, "100000.0", true},
        {ggaAltitude, "-100000.0", true},
        {ggaAltitude, "100000.1", false},
        {ggaAltitude, "-100000.1", false},
        {ggaAltitude, "1234567890123456789", false},
        // 99.99 is the "no value" many receivers write; beyond it, or below 0, none.
        {ggaHdop, "99.99", true},
        {ggaHdop, "0.0", true},
        {ggaHdop, "100.00", false},
        {ggaHdop, "-1.0", false},
        {gsaPdop, "9999999999999999999", false},
        {gsaVdop, "99.991", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.body) + " with " + c.value);
        const std::string body = c.body;
        const std::size_t at = body.find('%');
        NmeaDecoder d;
        d.feed(FreeSentence(body.substr(0, at) + c.value + body.substr(at + 1)) + "\r\n");
        // The same sentence with the field left empty, as the measure for what a refused value
        // must look like.
        NmeaDecoder empty;
        empty.feed(FreeSentence(body.substr(0, at) + body.substr(at + 1)) + "\r\n");
        // Unlike a field that cannot be read, a value out of range does not cost the whole
        // sentence: it still counts and its other values are stored.
        EXPECT_EQ(d.counters().sentences, 1u);
        EXPECT_EQ(d.counters().malformed, c.kept ? 0u : 1u);
        EXPECT_EQ(empty.counters().malformed, 0u);
        // This works both ways: a refused value must give the same state as an empty field, and a
        // kept one must make a difference.
        EXPECT_EQ(d.state() == empty.state(), !c.kept);
        if (!c.kept) {
            EXPECT_TRUE(d.track() == empty.track());
        }
    }
}

// The parts of a sequence are collected aside and replace the system's group when the last one
// arrives, so a reader never sees half a sky.
TEST(NmeaStream, SatellitesInViewCommitAtTheEndOfTheirSequence) {
    NmeaDecoder d;
    d.feed("$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75\r\n");
    EXPECT_EQ(SatellitesInView(d.state()), 0);
    d.feed(FreeSentence("GPGSV,2,2,08,15,20,100,,16,05,200,30,17,60,300,44,18,10,010,20") + "\r\n");
    // Stops here on failure, as the next line reads the fifth satellite, which came with the
    // second sentence. Its empty signal field is stored as -1, so it differs from a signal of 0.
    ASSERT_EQ(SatellitesInView(d.state()), 8);
    EXPECT_EQ(d.state().groups[0].satellites[4], (SatelliteInView{15, 20, 100, -1}));

    // A sequence that loses a sentence keeps the last whole one in place.
    d.feed(FreeSentence("GPGSV,3,1,09,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45") +
           "\r\n" + FreeSentence("GPGSV,3,3,09,31,10,290,33") + "\r\n");
    // Part 3 arrived without part 2, so the four satellites of the new part 1 and the one of part
    // 3 are both discarded.
    EXPECT_EQ(SatellitesInView(d.state()), 8);

    // An empty sky empties GPS only.
    d.feed(FreeSentence("GLGSV,1,1,01,78,58,049,33") + "\r\n" + FreeSentence("GPGSV,1,1,00") +
           "\r\n");
    ASSERT_EQ(d.state().groupCount, 2);
    // The group stays in its place with a count of 0, and GLONASS follows it as a second group.
    EXPECT_EQ(d.state().groups[0].count, 0);
    EXPECT_EQ(d.state().groups[1].system, GnssSystem::Glonass);
    EXPECT_EQ(SatellitesInView(d.state()), 1);
}

// A GNGSA belongs to the system its ID names or, without one, to the system its PRNs point to. The
// lists are kept per system, so a new one must replace that system's alone, and one that names no
// system must leave them all as they are.
TEST(NmeaStream, UsedSatellitesFollowEachSystemsLatestGsa) {
    NmeaDecoder d;
    d.feed(FreeSentence("GNGSA,A,3,10,24,,,,,,,,,,,1.1,0.9,0.7") + "\r\n" + // GPS by PRN
           FreeSentence("GNGSA,A,3,78,,,,,,,,,,,,1.1,0.9,0.7") + "\r\n" +   // GLONASS by PRN
           FreeSentence("GNGSA,A,3,,,,,,,,,,,,,1.1,0.9,0.7") + "\r\n" +     // no system named
           FreeSentence("GNGSA,A,3,11,,,,,,,,,,,,1.1,0.9,0.7,3") + "\r\n" + // Galileo by ID
           FreeSentence("GAGSV,1,1,02,11,45,120,40,12,10,300,20,1") + "\r\n" +
           FreeSentence("GAGSV,1,1,02,11,45,120,38,12,10,300,,7") + "\r\n");
    const NmeaState &s = d.state();
    EXPECT_TRUE(IsUsed(s, GnssSystem::Gps, 24));
    EXPECT_TRUE(IsUsed(s, GnssSystem::Glonass, 78));
    EXPECT_TRUE(IsUsed(s, GnssSystem::Galileo, 11));
    // Satellite 12 is in view but in no GSA list, and being visible must not make it used.
    EXPECT_FALSE(IsUsed(s, GnssSystem::Galileo, 12));
    EXPECT_FALSE(IsUsed(s, GnssSystem::Gps, 78));
    // 10 and 24 for GPS, 78 for GLONASS and 11 for Galileo.
    EXPECT_EQ(SatellitesUsed(s), 4); // no GGA: the lists say
    EXPECT_EQ(s.groupCount, 2);      // Galileo on two signals
    // Each signal has its own group, and both list satellites 11 and 12; a satellite counts once,
    // so the total is 2 and not 4.
    EXPECT_EQ(SatellitesInView(s), 2);
    EXPECT_EQ(s.gsaFixType, 3);
}

// The lists outlive the sentence that set them, so losing the fix has to clear them for all
// systems, even when the sentence comes from a single system or names none.
TEST(NmeaStream, ASentenceThatSaysNoFixLeavesNoSatelliteUsed) {
    const std::string fix =
        FreeSentence("GNGGA,120000.00,4807.038,N,01131.000,E,1,05,0.9,545.4,M,46.9,M,,") + "\r\n" +
        FreeSentence("GNGSA,A,3,10,24,12,,,,,,,,,,1.1,0.9,0.7,1") + "\r\n" +
        FreeSentence("GNGSA,A,3,78,79,,,,,,,,,,,1.1,0.9,0.7,2") + "\r\n";
    for (const char *body : {
             "GNRMC,120001.00,V,,,,,,,010524,,,N",
             "GNRMC,120001.00,A,4807.038,N,01131.000,E,0.0,0.0,010524,,,N", // mode: no fix
             "GNGGA,120001.00,,,,,0,05,,,M,,M,,", // a count of satellites tracked, not used
             "GNGLL,,,,,120001.00,V,N",
             "GNGSA,A,1,,,,,,,,,,,,,,,",                 // no system named
             "GPGSA,A,1,10,24,,,,,,,,,,,99.9,99.9,99.9", // the last fix's list, repeated
         }) {
        SCOPED_TRACE(body);
        NmeaDecoder d;
        d.feed(fix);
        // Proves that there is a list to clear; otherwise the checks below would pass without the
        // sentence doing anything.
        ASSERT_TRUE(IsUsed(d.state(), GnssSystem::Glonass, 79));
        d.feed(FreeSentence(body) + "\r\n");
        EXPECT_EQ(d.counters().malformed, 0u);
        // This holds even for the GGA that says 05 at quality 0: without a fix its count must not
        // be reported as used.
        EXPECT_EQ(SatellitesUsed(d.state()), 0);
        // Looked up one by one, since a total of 0 could hide a list that was only ignored and
        // would come back later.
        for (int prn : {10, 24, 12})
            EXPECT_FALSE(IsUsed(d.state(), GnssSystem::Gps, prn)) << prn;
        for (int prn : {78, 79})
            EXPECT_FALSE(IsUsed(d.state(), GnssSystem::Glonass, prn)) << prn;
    }
}

// Sentences with the same time share a point: the first GGA and RMC fill one together, the RMC a
// second later starts the next, and the void RMC adds none although it still carries a position.
TEST(NmeaStream, TrackKeepsOnePointPerEpochWithWhatEachSentenceAdds) {
    NmeaDecoder d;
    d.feed(FreeSentence("GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
           "\r\n" + FreeSentence("GPRMC,120000.00,A,4807.038,N,01131.000,E,1.0,90.0,010524,,,A") +
           "\r\n" + FreeSentence("GPRMC,120001.00,A,4807.039,N,01131.002,E,1.0,90.0,010524,,,A") +
           "\r\n" + FreeSentence("GPRMC,120002.00,V,4807.039,N,01131.002,E,,,010524,,,N") + "\r\n");
    const auto &points = d.track().points();
    ASSERT_EQ(points.size(), 2u);
    // Altitude and satellites come from the GGA, the date from the RMC that followed, so the
    // second sentence must add to the point and not replace it.
    EXPECT_EQ(points[0].altitude, 545.4);
    EXPECT_EQ(points[0].satellites, 8);
    EXPECT_EQ(points[0].date, (NmeaDate{2024, 5, 1}));
    // 12:00:01 is 43201 seconds after midnight.
    EXPECT_EQ(points[1].timeMs, 43201000);
    EXPECT_EQ(CurrentFixMode(d.state()), FixMode::None);
}

// Five fixes go into room for three, so latitudes 10 and 11 leave at the front and 12 becomes the
// oldest. The origin is held apart from the points, or offsets measured from it would shift as old
// points go.
TEST(FixTrack, HoldsItsCapacityAndKeepsTheFirstFixAsOrigin) {
    FixTrack track(3);
    NmeaState s;
    s.fixValid = true;
    for (int i = 0; i < 5; ++i) {
        s.latitude = 10.0 + i;
        s.longitude = 20.0;
        // The time moves on each round, as fixes of the same time would belong to one point.
        s.timeMs = i * 1000;
        track.note(s);
    }
    ASSERT_EQ(track.points().size(), 3u);
    EXPECT_EQ(track.points().front().latitude, 12.0);
    EXPECT_EQ(track.origin()->latitude, 10.0);
}

TrackPoint at(double lat, double lon) {
    TrackPoint p;
    p.latitude = lat;
    p.longitude = lon;
    return p;
}

TEST(FixTrack, OffsetsInMetres) {
    const LocalOffset north = OffsetMetres(at(47.0, 8.0), at(47.0 + 1.0 / 60, 8.0));
    EXPECT_NEAR(north.north, 1853.25, 0.1); // a nautical mile on the mean sphere
    EXPECT_NEAR(north.east, 0.0, 1e-9);
    // Plain subtraction gives -359.9998 degrees; brought into half a turn it is +0.0002, about
    // 22.24 m on the equator, and positive because the way leads east.
    const LocalOffset east = OffsetMetres(at(0.0, 179.9999), at(0.0, -179.9999));
    EXPECT_NEAR(east.east, 22.24, 0.01); // over the date line, not around the world
}

} // namespace
