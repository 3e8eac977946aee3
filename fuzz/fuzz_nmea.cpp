// NmeaDecoder on any bytes in any pieces: no crash, the same state as fed whole, sane values.
#include "check.h"
#include "core/gpx.h"
#include "core/nmea.h"
#include "core/nmeasentences.h"

#include <cmath>
#include <string>

namespace {

// Puts the right checksum after every "*", so that the fuzzer gets past it to the fields.
std::string withChecksums(std::string_view in) {
    std::string s(in);
    // The XOR of the characters since the last "$", which NMEA writes as two hex digits after the
    // "*".
    unsigned x = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$') {
            // Starting again here leaves the "$" itself out of the sum, as NMEA does.
            x = 0;
        } else if (s[i] == '*' && i + 2 < s.size()) {
            // Overwrites two characters in place, so the length stays the same: "$AB*00" becomes
            // "$AB*03", as 0x41 ^ 0x42 is 3. A "*" with fewer than two characters after it is left
            // as it is.
            constexpr char kHex[] = "0123456789ABCDEF";
            s[i + 1] = kHex[(x >> 4) & 0xF];
            s[i + 2] = kHex[x & 0xF];
            // Steps over the two new digits, which must not enter the sum.
            i += 2;
        } else {
            x ^= static_cast<unsigned char>(s[i]);
        }
    }
    return s;
}

// A missing value passes. NaN fails, because a comparison with it is false.
bool within(const std::optional<double> &v, double limit) {
    return !v || std::fabs(*v) <= limit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the piece size, and whether the checksums are made right.
    const std::size_t piece = (data[0] & 0x7F) % 97 + 1;
    // Without the top bit the stream goes in as it came, so wrong checksums are tried as well.
    const std::string text = data[0] & 0x80 ? withChecksums(AsText(data + 1, size - 1))
                                            : std::string(AsText(data + 1, size - 1));
    const std::string_view stream = text;
    // Pieces are 1 to 97 bytes long, so sentences get cut at many places; substr shortens the last
    // piece.
    NmeaDecoder cut;
    for (std::size_t at = 0; at < stream.size(); at += piece)
        cut.feed(stream.substr(at, piece));
    NmeaDecoder whole;
    whole.feed(stream);

    // From here on the checks look at whole alone, which is enough because the two decoders have
    // just been found equal.
    Require(cut.state() == whole.state(), "the cut stream decodes as the whole one");
    Require(cut.counters() == whole.counters(), "the cut stream counts as the whole one");
    Require(cut.track() == whole.track(), "the cut stream tracks as the whole one");
    const NmeaState &s = whole.state();
    const NmeaCounters &c = whole.counters();
    Require(c.unknown + c.malformed <= c.sentences, "unknown and malformed are sentences");
    Require(within(s.latitude, 90) && within(s.longitude, 180), "positions stay on the globe");
    // A day has 86400000 ms; the extra second lets a leap second through, as 23:59:60.999 is
    // 86400999.
    Require(!s.timeMs || (*s.timeMs >= 0 && *s.timeMs < 86401000), "times stay within a day");
    Require(!s.date || IsCalendarDate(*s.date), "a date is a day of the calendar");
    Require(within(s.altitude, kMaxAltitudeMetres), "altitudes stay within 100 km of the sea");
    Require(!s.speedKnots || (*s.speedKnots >= 0 && *s.speedKnots <= kMaxSpeedKnots * 1.0001),
            "speeds stay between 0 and what no vehicle reaches");
    Require(!s.course || (*s.course >= 0 && *s.course <= 360), "courses stay within 0-360");
    for (const auto &dop : {s.hdop, s.pdop, s.vdop})
        Require(!dop || (*dop >= 0 && *dop <= kMaxDop), "DOPs stay within 0-99.99");
    Require(s.groupCount <= kMaxSatelliteGroups, "satellite groups stay bounded");
    // The bound on groupCount is checked before this loop uses it as an index limit; Require
    // aborts if it is broken.
    for (std::size_t g = 0; g < s.groupCount; ++g)
        Require(s.groups[g].count <= kMaxGsvSatellites, "a group holds one sequence at most");
    const std::string gpx = GpxDocument(whole.track().points());
    std::size_t points = 0;
    // Searching on from at + 1 counts each tag once.
    for (std::size_t at = gpx.find("<trkpt "); at != std::string::npos;
         at = gpx.find("<trkpt ", at + 1))
        ++points;
    Require(points == whole.track().points().size(), "every fix is one trkpt");
    // Neither hour 24 nor second 60 may be written, so a time the decoder holds as 86400000 ms or
    // more has to come out in another form.
    Require(gpx.find("T24:") == std::string::npos && gpx.find(":60") == std::string::npos,
            "a GPX time is a valid xsd:dateTime, leap seconds included");
    return 0;
}
