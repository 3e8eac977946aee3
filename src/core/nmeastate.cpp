// Summaries of the receiver's state: the fix mode, and which satellites are used.
#include "core/nmeastate.h"

const char *GnssSystemName(GnssSystem system) {
    switch (system) {
    case GnssSystem::Gps:
        return "GPS";
    case GnssSystem::Glonass:
        return "GLONASS";
    case GnssSystem::Galileo:
        return "Galileo";
    case GnssSystem::BeiDou:
        return "BeiDou";
    case GnssSystem::Qzss:
        return "QZSS";
    case GnssSystem::NavIC:
        return "NavIC";
    }
    return "?";
}

const char *FixModeName(FixMode mode) {
    switch (mode) {
    case FixMode::None:
        return "no fix";
    case FixMode::Fix2D:
        return "2D";
    case FixMode::Fix3D:
        return "3D";
    case FixMode::Dgps:
        return "DGPS";
    case FixMode::Rtk:
        return "RTK";
    }
    return "?";
}

FixMode CurrentFixMode(const NmeaState &s) {
    if (!s.fixValid)
        return FixMode::None;
    const char m = s.modeIndicator;
    if (s.ggaQuality == 4 || s.ggaQuality == 5 || m == 'R' || m == 'F')
        return FixMode::Rtk;
    if (s.ggaQuality == 2 || m == 'D')
        return FixMode::Dgps;
    if (s.gsaFixType == 2)
        return FixMode::Fix2D;
    if (s.gsaFixType == 3)
        return FixMode::Fix3D;
    // Without a GSA, a receiver that reports an altitude has solved for it.
    return s.altitude ? FixMode::Fix3D : FixMode::Fix2D;
}

bool IsUsed(const NmeaState &s, GnssSystem system, int prn) {
    const UsedSatellites &u = s.used[std::size_t(system)];
    for (std::size_t i = 0; i < u.count; ++i)
        if (u.prns[i] == prn)
            return true;
    return false;
}

int SatellitesUsed(const NmeaState &s) {
    // Without a fix some receivers put the satellites they track in GGA's count.
    if (s.fixValid && s.satellitesUsed)
        return *s.satellitesUsed;
    int n = 0;
    for (const UsedSatellites &u : s.used)
        n += u.count;
    return n;
}

namespace {

bool inEarlierGroup(const NmeaState &s, std::size_t group, std::uint16_t prn) {
    for (std::size_t g = 0; g < group; ++g) {
        if (s.groups[g].system != s.groups[group].system)
            continue;
        for (std::size_t i = 0; i < s.groups[g].count; ++i)
            if (s.groups[g].satellites[i].prn == prn)
                return true;
    }
    return false;
}

} // namespace

int SatellitesInView(const NmeaState &s) {
    // A satellite seen on two signals is one satellite.
    int n = 0;
    for (std::size_t g = 0; g < s.groupCount; ++g)
        for (std::size_t i = 0; i < s.groups[g].count; ++i)
            n += inEarlierGroup(s, g, s.groups[g].satellites[i].prn) ? 0 : 1;
    return n;
}
