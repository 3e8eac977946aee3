// What the receiver last said: fix, position, motion, precision and the satellites.
#pragma once

#include "core/nmeafields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

enum class GnssSystem : std::uint8_t { Gps, Glonass, Galileo, BeiDou, Qzss, NavIC };
inline constexpr std::size_t kGnssSystems = 6;

[[nodiscard]] const char *GnssSystemName(GnssSystem system);

enum class FixMode : std::uint8_t { None, Fix2D, Fix3D, Dgps, Rtk };

// "no fix", "2D", "3D", "DGPS", "RTK".
[[nodiscard]] const char *FixModeName(FixMode mode);

struct SatelliteInView {
    std::uint16_t prn = 0;
    std::int16_t elevation = -1; // degrees; -1 when not given
    std::int16_t azimuth = -1;   // degrees true; -1 when not given
    std::int16_t snr = -1;       // dB-Hz; -1 when not tracked
    bool operator==(const SatelliteInView &) const = default;
};

// Nine GSV sentences of four satellites each, the most a sequence can carry.
inline constexpr std::size_t kMaxGsvSatellites = 36;

// One system's satellites in view on one signal (the signal is 0 before NMEA 4.10).
struct SatelliteGroup {
    GnssSystem system = GnssSystem::Gps;
    std::uint8_t signal = 0;
    std::uint8_t count = 0;
    std::array<SatelliteInView, kMaxGsvSatellites> satellites{};
    bool operator==(const SatelliteGroup &) const = default;
};

// Six systems on two signals each is more than any receiver we know reports.
inline constexpr std::size_t kMaxSatelliteGroups = 12;

// The PRNs that one system's latest GSA names as used in the solution.
struct UsedSatellites {
    std::uint8_t count = 0;
    std::array<std::uint16_t, 12> prns{};
    bool operator==(const UsedSatellites &) const = default;
};

struct NmeaState {
    std::array<char, 2> talker{};    // of the latest position: GP, or GN for a multi-system one
    std::optional<int> timeMs;       // UTC, since midnight
    std::optional<NmeaDate> date;    // UTC
    bool fixValid = false;           // as the latest RMC, GGA or GLL said, or GSA's no fix
    int ggaQuality = -1;             // GGA's fix quality; -1 before any GGA
    int gsaFixType = 0;              // GSA's 1 none, 2 2D, 3 3D; 0 before any GSA
    char modeIndicator = 0;          // RMC, GLL or VTG since NMEA 2.3: A, D, E, F, N, R ...
    std::optional<double> latitude;  // degrees, north positive
    std::optional<double> longitude; // degrees, east positive
    std::optional<double> altitude;  // metres above mean sea level
    std::optional<double> speedKnots;
    std::optional<double> course; // degrees true
    std::optional<double> hdop;
    std::optional<double> pdop;
    std::optional<double> vdop;
    std::optional<int> satellitesUsed; // GGA's count
    std::array<UsedSatellites, kGnssSystems> used{};
    std::uint8_t groupCount = 0;
    std::array<SatelliteGroup, kMaxSatelliteGroups> groups{};
    bool operator==(const NmeaState &) const = default;
};

[[nodiscard]] FixMode CurrentFixMode(const NmeaState &state);

[[nodiscard]] bool IsUsed(const NmeaState &state, GnssSystem system, int prn);

// GGA's count when it gave one with a fix, else the PRNs the GSA sentences list (none once a
// sentence said there is no fix).
[[nodiscard]] int SatellitesUsed(const NmeaState &state);

[[nodiscard]] int SatellitesInView(const NmeaState &state);

struct NmeaCounters {
    std::uint64_t sentences = 0;      // whole, checksum right or absent, known or not
    std::uint64_t unknown = 0;        // of those, types we do not decode
    std::uint64_t malformed = 0;      // of those, known types with a field that does not read
                                      // or a value no receiver can report
    std::uint64_t checksumErrors = 0; // not counted as sentences, and change nothing
    std::uint64_t dropped = 0;        // cut by binary bytes, overlong, or broken off
    bool operator==(const NmeaCounters &) const = default;
};
