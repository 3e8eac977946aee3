// NMEA and $FRCMD sentences from a slowly moving track.
#include "reports.h"

#include "sentence.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::int64_t kLatLimit = 89 * kUnitsPerDegree;
constexpr std::int64_t kLonSpan = 360 * kUnitsPerDegree;
constexpr int kLonStep = 15;
constexpr const char *kSpeedKnots = "4.0";
constexpr const char *kCourse = "54.0";
constexpr const char *kAltitude = "35.0";

std::string closed(std::string sentence) {
    sentence += SentenceChecksum(sentence);
    sentence += "\r\n";
    return sentence;
}

std::string utcText(std::time_t utc, const char *format) {
    std::tm tm{};
    gmtime_r(&utc, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

std::string latitude(const Track &t) {
    return NmeaCoordinate(t.lat, 2) + (t.lat < 0 ? ",S," : ",N,");
}

std::string longitude(const Track &t) {
    return NmeaCoordinate(t.lon, 3) + (t.lon < 0 ? ",W," : ",E,");
}

} // namespace

bool TrackFromDegrees(double lat, double lon, Track &track) {
    if (!(std::fabs(lat) <= 90.0) || !(std::fabs(lon) <= 180.0))
        return false;
    track.lat = std::llround(lat * kUnitsPerDegree);
    track.lon = std::llround(lon * kUnitsPerDegree);
    track.latStep = track.lat >= kLatLimit ? -std::abs(track.latStep) : std::abs(track.latStep);
    return true;
}

std::string NmeaCoordinate(std::int64_t units, int degreeDigits) {
    const std::int64_t a = std::llabs(units);
    char text[24];
    std::snprintf(text, sizeof text, "%0*lld%02lld.%04lld", degreeDigits,
                  static_cast<long long>(a / kUnitsPerDegree),
                  static_cast<long long>(a % kUnitsPerDegree / 10000),
                  static_cast<long long>(a % 10000));
    return text;
}

Track Advance(Track t) {
    if (std::llabs(t.lat + t.latStep) > kLatLimit)
        t.latStep = -t.latStep;
    t.lat += t.latStep;
    t.lon += kLonStep;
    if (t.lon > kLonSpan / 2)
        t.lon -= kLonSpan;
    return t;
}

std::string GprmcSentence(const Track &t, std::time_t utc) {
    return closed("$GPRMC," + utcText(utc, "%H%M%S") + ".00,A," + latitude(t) + longitude(t) +
                  kSpeedKnots + "," + kCourse + "," + utcText(utc, "%d%m%y") + ",,,A");
}

std::string GpggaSentence(const Track &t, std::time_t utc) {
    return closed("$GPGGA," + utcText(utc, "%H%M%S") + ".00," + latitude(t) + longitude(t) +
                  "1,08,0.9," + kAltitude + ",M,0.0,M,,");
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
