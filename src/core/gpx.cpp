// The GPX 1.1 text of a track, with the child elements in the order the schema fixes.
#include "core/gpx.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Shortest text that reads back as the same double, and never in exponent form, which
// xsd:decimal does not allow.
std::string decimal(double v) {
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    return {text, r.ptr};
}

// xsd:dateTime has no second 60 and gpsbabel reads 23:59:60 as the day's first second, so a
// leap second is written as its day's last millisecond: on the right day and in order.
std::string isoTime(const NmeaDate &d, int msOfDay) {
    const int ms = std::min(msOfDay, 86399999);
    const int s = ms / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day,
                  s / 3600, s / 60 % 60, s % 60);
    std::string t = text;
    if (ms % 1000 != 0) {
        std::snprintf(text, sizeof text, ".%03d", ms % 1000);
        t += text;
    }
    return t + "Z";
}

} // namespace

std::string GpxDocument(const std::deque<TrackPoint> &points) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"Kestrum\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                      "  <trk>\n"
                      "    <trkseg>\n";
    for (const TrackPoint &p : points) {
        out += "      <trkpt lat=\"" + decimal(p.latitude) + "\" lon=\"" + decimal(p.longitude) +
               "\">\n";
        if (p.altitude)
            out += "        <ele>" + decimal(*p.altitude) + "</ele>\n";
        if (p.date && p.timeMs)
            out += "        <time>" + isoTime(*p.date, *p.timeMs) + "</time>\n";
        if (p.satellites)
            out += "        <sat>" + std::to_string(*p.satellites) + "</sat>\n";
        if (p.hdop)
            out += "        <hdop>" + decimal(*p.hdop) + "</hdop>\n";
        out += "      </trkpt>\n";
    }
    return out + "    </trkseg>\n"
                 "  </trk>\n"
                 "</gpx>\n";
}
