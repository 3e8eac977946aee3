// The simulator's own sentence routines, run for a number of rounds.
#include "simulatedfeed.h"

SimulatedRounds SimulateRounds(int rounds, double lat, double lon) {
    constexpr std::time_t kStart = 1714564800; // 2024-05-01 12:00:00 UTC
    SimulatedRounds r;
    Track track;
    (void)TrackFromDegrees(lat, lon, track);
    for (int i = 0; i < rounds; ++i) {
        const std::time_t utc = kStart + i;
        // Overwritten each round while bytes and fixes grow, so only the last round's sky is kept.
        r.gps = GpsSky(utc);
        r.glonass = GlonassSky(utc);
        r.bytes += GprmcSentence(track, utc) + GpggaSentence(track, utc) + GpgsaSentence(r.gps) +
                   GsvSentences("GP", r.gps) + GsvSentences("GL", r.glonass) +
                   FrcmdSentence(track, "864");
        // Recorded before the track advances, so fixes[i] is the position that round i's sentences
        // carry, and fixes[0] is the starting point.
        r.fixes.push_back(
            {double(track.lat) / kUnitsPerDegree, double(track.lon) / kUnitsPerDegree});
        track = Advance(track);
    }
    return r;
}
