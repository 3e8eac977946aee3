// The position reports the simulated tracker sends: NMEA fix, satellites, and $FRCMD.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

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

// Each sentence ends in its checksum and CR LF. The hundredths keep reports that are less
// than a second apart at distinct times, as a receiver's epochs are.
[[nodiscard]] std::string GprmcSentence(const Track &track, std::time_t utc, int hundredths = 0);
[[nodiscard]] std::string GpggaSentence(const Track &track, std::time_t utc, int hundredths = 0);

struct SkySatellite {
    int prn;
    int elevation;
    int azimuth;
    int snr; // 0: in view, not tracked
    bool used;
};

// Ten GPS satellites, the first eight used (as GGA's "08" says), and four GLONASS ones that
// the fix does not use; the signal strengths wander a little from second to second.
[[nodiscard]] std::vector<SkySatellite> GpsSky(std::time_t utc);
[[nodiscard]] std::vector<SkySatellite> GlonassSky(std::time_t utc);

// GSA of the used satellites, and the GSV sequence (four satellites a sentence) of a sky.
[[nodiscard]] std::string GpgsaSentence(const std::vector<SkySatellite> &sky);
[[nodiscard]] std::string GsvSentences(std::string_view talker,
                                       const std::vector<SkySatellite> &sky);

// The console's report layout, which always says "N" and "E".
[[nodiscard]] std::string FrcmdSentence(const Track &track, std::string_view imei);
