// Recording fixes per epoch, and the local east/north offset between two of them.
#include "core/fixtrack.h"

#include <cmath>
#include <numbers>

// Collects fixes into a bounded list and measures the offset between two points. A state without a
// valid fix or a full position is ignored; the first one accepted also sets the origin.
void FixTrack::note(const NmeaState &s) {
    if (!s.fixValid || !s.latitude || !s.longitude)
        return;
    const TrackPoint p{*s.latitude, *s.longitude,     s.altitude, s.timeMs,
                       s.date,      s.satellitesUsed, s.hdop};
    if (!m_origin)
        m_origin = p;
    // Without the p.timeMs test, two points that both lack a time would compare equal and become
    // one.
    if (!m_points.empty() && p.timeMs && m_points.back().timeMs == p.timeMs) {
        m_points.back() = p;
        return;
    }
    m_points.push_back(p);
    if (m_points.size() > m_capacity)
        m_points.pop_front();
}

LocalOffset OffsetMetres(const TrackPoint &origin, const TrackPoint &point) {
    constexpr double kEarthRadius = 6371008.8; // mean radius, metres
    constexpr double kRadians = std::numbers::pi / 180.0;
    double dLon = point.longitude - origin.longitude;
    // Takes the short way round: from 179.9 to -179.9 the difference is -359.8, which becomes 0.2.
    if (dLon > 180.0)
        dLon -= 360.0;
    else if (dLon < -180.0)
        dLon += 360.0;
    const double midLat = (point.latitude + origin.latitude) / 2.0 * kRadians;
    return {dLon * kRadians * std::cos(midLat) * kEarthRadius,
            (point.latitude - origin.latitude) * kRadians * kEarthRadius};
}
