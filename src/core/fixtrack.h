// The fixes so far, one per epoch and bounded, and their offsets in metres from the first.
#pragma once

#include "core/nmeastate.h"

#include <cstddef>
#include <deque>
#include <optional>

struct TrackPoint {
    double latitude = 0;
    double longitude = 0;
    std::optional<double> altitude;
    std::optional<int> timeMs;
    std::optional<NmeaDate> date;
    std::optional<int> satellites;
    std::optional<double> hdop;
    bool operator==(const TrackPoint &) const = default;
};

// A day of fixes at one a second; the oldest go first.
inline constexpr std::size_t kMaxTrackPoints = 86400;

class FixTrack {
public:
    explicit FixTrack(std::size_t capacity = kMaxTrackPoints) : m_capacity(capacity) {}

    // Called after each sentence that reports a position. Sentences of one epoch (RMC and
    // GGA with the same time) make one point, completed by each of them.
    void note(const NmeaState &state);

    [[nodiscard]] const std::deque<TrackPoint> &points() const { return m_points; }
    // The first fix ever noted, which stays the plot's centre when old points go.
    [[nodiscard]] const std::optional<TrackPoint> &origin() const { return m_origin; }

    bool operator==(const FixTrack &) const = default;

private:
    std::size_t m_capacity;
    std::deque<TrackPoint> m_points;
    std::optional<TrackPoint> m_origin;
};

struct LocalOffset {
    double east = 0;  // metres
    double north = 0; // metres
};

// Flat-earth offset of point from origin: exact enough over the tens of kilometres a plot
// shows, and right across the date line.
[[nodiscard]] LocalOffset OffsetMetres(const TrackPoint &origin, const TrackPoint &point);
