// gpsbabel's unicsv output of a GPX track, read by its header line.
#include "gpsbabel.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Fields of a line, which may end in CR LF.
std::vector<std::string> split(std::string line) {
    // std::getline cuts at LF only, so a CR would stay glued to the last field, and column() would
    // not find the last header name.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields;
    std::stringstream in(line);
    // An empty field between commas is kept, so positions still match the header: "a,,b" gives
    // three fields. An empty line gives none, which lets ReadGpxTrack skip it.
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

std::string column(const std::vector<std::string> &header, const std::vector<std::string> &row,
                   const char *name) {
    // A row shorter than the header yields an empty string for the columns it lacks.
    for (std::size_t i = 0; i < header.size() && i < row.size(); ++i)
        if (header[i] == name)
            return row[i];
    return {};
}

} // namespace

bool GpsbabelInstalled() {
    return std::system("gpsbabel -V >/dev/null 2>&1") == 0;
}

BabelTrack ReadGpxTrack(const std::string &path) {
    BabelTrack track;
    const std::string command = "gpsbabel -t -i gpx -f '" + path + "' -o unicsv -F - 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        track.error = "cannot run gpsbabel";
        return track;
    }
    std::string out;
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;)
        out.append(block, n);
    // Called once the output is read to its end; it waits for the program and returns its exit
    // status.
    const int status = pclose(pipe);
    std::stringstream lines(out);
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> header = split(line);
    // The size is tested before header[1] is read. The command merges stderr into the output, so
    // out carries the complaint too.
    if (status != 0 || header.size() < 3 || header[1] != "Latitude") {
        track.error = out;
        return track;
    }
    while (std::getline(lines, line)) {
        const std::vector<std::string> row = split(line);
        if (row.empty())
            continue;
        // strtod turns an empty or unreadable coordinate into 0.
        track.points.push_back({std::strtod(column(header, row, "Latitude").c_str(), nullptr),
                                std::strtod(column(header, row, "Longitude").c_str(), nullptr),
                                column(header, row, "Date"), column(header, row, "Time"),
                                column(header, row, "Satellites")});
    }
    track.ok = true;
    return track;
}
