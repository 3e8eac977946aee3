// The position reports the simulated tracker sends: $GPRMC, $GPGGA and $FRCMD.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// Held in ten-thousandths of an arc minute, so the NMEA text never suffers a rounding carry.
struct Track {
    std::int64_t lat = 0; // north positive
    std::int64_t lon = 0; // east positive
    int latStep = 10;     // per report; turns back before a pole
};

inline constexpr std::int64_t kUnitsPerDegree = 600000;

// Signed decimal degrees to a track; false when out of range.
[[nodiscard]] bool TrackFromDegrees(double lat, double lon, Track &track);

// "ddmm.mmmm" or "dddmm.mmmm" of the absolute value.
[[nodiscard]] std::string NmeaCoordinate(std::int64_t units, int degreeDigits);

// The next position, a couple of metres on.
[[nodiscard]] Track Advance(Track track);

// Each sentence ends in its checksum and CR LF.
[[nodiscard]] std::string GprmcSentence(const Track &track, std::time_t utc);
[[nodiscard]] std::string GpggaSentence(const Track &track, std::time_t utc);
// The console's report layout, which always says "N" and "E".
[[nodiscard]] std::string FrcmdSentence(const Track &track, std::string_view imei);
