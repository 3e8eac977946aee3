// A position feed filled with the simulated tracker's rounds of reports, and what they sent.
#pragma once

#include "app/position/positionfeed.h"
#include "reports.h"

#include <ctime>
#include <string>
#include <vector>

struct SentFix {
    double latitude;
    double longitude;
};

struct SimulatedRounds {
    std::string bytes;          // every round's sentences, as the tracker writes them
    std::vector<SentFix> fixes; // one per round
    std::vector<SkySatellite> gps;
    std::vector<SkySatellite> glonass; // of the last round
};

// Rounds one second apart from start, the track moving as the simulator moves it.
[[nodiscard]] SimulatedRounds SimulateRounds(int rounds, double lat = 22.535390,
                                             double lon = 114.068815);
