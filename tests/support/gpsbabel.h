// A GPX file's track as gpsbabel reads it: an independent reader for our GPX exports.
#pragma once

#include <string>
#include <vector>

struct BabelPoint {
    double latitude = 0;
    double longitude = 0;
    std::string date;       // "2024/05/01", empty when the point has none
    std::string time;       // "12:00:00"
    std::string satellites; // empty when the point has none
};

struct BabelTrack {
    bool ok = false;
    std::string error; // gpsbabel's complaint when not ok
    std::vector<BabelPoint> points;
};

[[nodiscard]] bool GpsbabelInstalled();

// Runs "gpsbabel -t -i gpx -f PATH -o unicsv -F -" and reads its columns by their names.
[[nodiscard]] BabelTrack ReadGpxTrack(const std::string &path);
