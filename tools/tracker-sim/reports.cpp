// NMEA and $FRCMD sentences from a slowly moving track under a fixed sky.
#include "reports.h"

#include "core/sentence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Builds the text of a simulated receiver's reports from a Track and a time. TrackFromDegrees
// turns degrees into whole units, Advance returns the track one step on, and the sentence builders
// format what they are given without keeping state. NmeaCoordinate supplies the digits of every
// coordinate, and closed ends the NMEA sentences. Speed, course, altitude and dilution are fixed
// texts that do not follow the track.
constexpr std::int64_t kLatLimit = 89 * kUnitsPerDegree;
constexpr std::int64_t kLonSpan = 360 * kUnitsPerDegree;
constexpr int kLonStep = 15;
constexpr const char *kSpeedKnots = "4.0";
// Fits the steps near the default start: 10 units north and 15 * cos(22.5 degrees), about 13.9,
// east give a course of about 54 degrees.
constexpr const char *kCourse = "54.0";
constexpr const char *kAltitude = "35.0";
constexpr const char *kDops = "1.6,0.9,1.3"; // PDOP, HDOP (as GGA says), VDOP

constexpr SkySatellite kGps[] = {
    {2, 64, 12, 45, true},  {5, 41, 88, 42, true},   {7, 33, 141, 40, true},
    {9, 72, 205, 47, true}, {13, 18, 256, 35, true}, {16, 50, 310, 44, true},
    {20, 27, 29, 38, true}, {27, 12, 173, 31, true}, {29, 8, 230, 24, false},
    {30, 3, 330, 0, false},
};
constexpr SkySatellite kGlonass[] = {
    {65, 55, 60, 39, false},
    {66, 22, 120, 33, false},
    {74, 40, 280, 36, false},
    {82, 9, 15, 0, false},
};

std::vector<SkySatellite> wandering(const SkySatellite *begin, const SkySatellite *end,
                                    std::time_t utc) {
    std::vector<SkySatellite> sky(begin, end);
    // The change runs from -2 to 2, and prn in the sum keeps the satellites out of step: prn 2 at
    // utc 1001 gives 1003 % 5 - 2 = 1. An snr of 0 must stay 0, since it means not tracked; the
    // smallest other value in the tables, 24, cannot fall that far.
    for (SkySatellite &s : sky)
        if (s.snr != 0)
            s.snr += int((utc + s.prn) % 5) - 2;
    return sky;
}

std::string closed(std::string sentence) {
    // The checksum has to be taken before CR LF is added.
    sentence += SentenceChecksum(sentence);
    sentence += "\r\n";
    return sentence;
}

std::string utcText(std::time_t utc, const char *format) {
    std::tm tm{};
    gmtime_r(&utc, &tm);
    // The formatted text must fit in 31 characters, as strftime leaves the buffer's contents
    // unspecified otherwise.
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

std::string timeOfDay(std::time_t utc, int hundredths) {
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%02d", hundredths % 100);
    return utcText(utc, "%H%M%S") + fraction;
}

std::string latitude(const Track &t) {
    return NmeaCoordinate(t.lat, 2) + (t.lat < 0 ? ",S," : ",N,");
}

std::string longitude(const Track &t) {
    return NmeaCoordinate(t.lon, 3) + (t.lon < 0 ? ",W," : ",E,");
}

} // namespace

bool TrackFromDegrees(double lat, double lon, Track &track) {
    // Written as "not within" so that a NaN, which fails every comparison, is refused too.
    if (!(std::fabs(lat) <= 90.0) || !(std::fabs(lon) <= 180.0))
        return false;
    track.lat = std::llround(lat * kUnitsPerDegree);
    track.lon = std::llround(lon * kUnitsPerDegree);
    track.latStep = track.lat >= kLatLimit ? -std::abs(track.latStep) : std::abs(track.latStep);
    return true;
}

std::string NmeaCoordinate(std::int64_t units, int degreeDigits) {
    // The sign is dropped here and told by the callers' letter. All divisions are on integers:
    // 13521234 gives 22 degrees, 321234 left over, so 32 minutes and 1234, printed as "2232.1234".
    const std::int64_t a = std::llabs(units);
    char text[24];
    std::snprintf(text, sizeof text, "%0*lld%02lld.%04lld", degreeDigits,
                  static_cast<long long>(a / kUnitsPerDegree),
                  static_cast<long long>(a % kUnitsPerDegree / 10000),
                  static_cast<long long>(a % 10000));
    return text;
}

Track Advance(Track t) {
    // The turn comes before the move: at 53399995 a step of 10 would pass 53400000, so the step
    // becomes -10 and the latitude 53399985.
    if (std::llabs(t.lat + t.latStep) > kLatLimit)
        t.latStep = -t.latStep;
    t.lat += t.latStep;
    t.lon += kLonStep;
    // The track only moves east, so one wrap is enough: 107999990 + 15 = 108000005 becomes
    // -107999995, just past the antimeridian.
    if (t.lon > kLonSpan / 2)
        t.lon -= kLonSpan;
    return t;
}

std::string GprmcSentence(const Track &t, std::time_t utc, int hundredths) {
    return closed("$GPRMC," + timeOfDay(utc, hundredths) + ",A," + latitude(t) + longitude(t) +
                  kSpeedKnots + "," + kCourse + "," + utcText(utc, "%d%m%y") + ",,,A");
}

// The "08" and 0.9 are literals that have to agree with the used satellites in kGps and with
// kDops.
std::string GpggaSentence(const Track &t, std::time_t utc, int hundredths) {
    return closed("$GPGGA," + timeOfDay(utc, hundredths) + "," + latitude(t) + longitude(t) +
                  "1,08,0.9," + kAltitude + ",M,0.0,M,,");
}

std::vector<SkySatellite> GpsSky(std::time_t utc) {
    return wandering(std::begin(kGps), std::end(kGps), utc);
}

std::vector<SkySatellite> GlonassSky(std::time_t utc) {
    return wandering(std::begin(kGlonass), std::end(kGlonass), utc);
}

std::string GpgsaSentence(const std::vector<SkySatellite> &sky) {
    std::string s = "$GPGSA,A,3";
    int slots = 12;
    for (const SkySatellite &sat : sky) {
        if (sat.used && slots > 0) {
            char prn[8];
            std::snprintf(prn, sizeof prn, ",%02d", sat.prn);
            s += prn;
            --slots;
        }
    }
    // The twelve satellite fields are always present: eight used satellites leave four empty ones.
    s.append(std::size_t(slots), ',');
    return closed(s + "," + kDops);
}

std::string GsvSentences(std::string_view talker, const std::vector<SkySatellite> &sky) {
    // Rounds up, so ten satellites take three sentences, the last with two. An empty sky still
    // gets one sentence, with a count of 00.
    const std::size_t total = std::max<std::size_t>(1, (sky.size() + 3) / 4);
    std::string out;
    for (std::size_t n = 0; n < total; ++n) {
        char head[80];
        std::snprintf(head, sizeof head, "$%.2sGSV,%zu,%zu,%02zu", talker.data(), total, n + 1,
                      sky.size());
        std::string s = head;
        for (std::size_t i = 4 * n; i < sky.size() && i < 4 * n + 4; ++i) {
            const SkySatellite &sat = sky[i];
            char fields[32];
            std::snprintf(fields, sizeof fields, ",%02d,%02d,%03d,", sat.prn, sat.elevation,
                          sat.azimuth);
            s += fields;
            // The comma is already written, so a satellite that is not tracked leaves an empty
            // field instead of a 0.
            if (sat.snr != 0)
                s += std::to_string(sat.snr);
        }
        out += closed(s);
    }
    return out;
}

std::string FrcmdSentence(const Track &t, std::string_view imei) {
    PositionFields f;
    f.imei = imei;
    f.latitude = NmeaCoordinate(t.lat, 2);
    f.longitude = NmeaCoordinate(t.lon, 3);
    f.altitude = kAltitude;
    f.heading = kCourse;
    f.speed = kSpeedKnots;
    return PositionReport(f) + "\r\n";
}
