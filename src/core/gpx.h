// A track as a GPX 1.1 document.
#pragma once

#include "core/fixtrack.h"

#include <deque>
#include <string>

// One trk with one trkseg; each trkpt has lat and lon, then ele, time, sat and hdop where the
// receiver gave them (time needs the date too). Numbers never depend on the C locale.
[[nodiscard]] std::string GpxDocument(const std::deque<TrackPoint> &points);
