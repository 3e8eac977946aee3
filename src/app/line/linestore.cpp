// The line settings kept per port name, and the reopen choice: "LinePorts/<port>/Line" holds
// DescribeLine's text, "LinePorts/<port>/SpeedEntry" the speed list's entry it was chosen over,
// "ReopenOnReturn" "1" or "0".
#include "app/line/linestore.h"

#include "app/kit/regg.h"
#include "core/icaldata.h"

namespace {

// A port name such as /dev/ttyUSB0 must stay one name, not a path of groups.
std::string groupOf(const std::string &port) {
    std::string group = "LinePorts/";
    for (const char c : port) {
        if (c == '%')
            group += "%25";
        else if (c == '/')
            group += "%2F";
        else if (c == '\\')
            group += "%5C";
        else
            group += c;
    }
    return group + '/';
}

// A value of another type reads as none: our own names must never stop an open or a start.
std::string readText(const std::string &name) {
    try {
        return ReadSetting(name);
    } catch (const ERegistryException &) {
        return {};
    }
}

} // namespace

std::optional<StoredLine> ReadStoredLine(const std::string &port) {
    const std::string group = groupOf(port);
    const std::optional<LineSettings> line = ParseLine(readText(group + "Line"));
    if (!line)
        return std::nullopt;
    StoredLine stored{*line, std::nullopt};
    const std::string entry = readText(group + "SpeedEntry");
    if (!entry.empty() && IsDigitText(entry))
        stored.speedEntry = SafeStrToInt(entry);
    return stored;
}

void WriteStoredLine(const std::string &port, const StoredLine &stored) {
    const std::string group = groupOf(port);
    WriteSetting(group + "Line", DescribeLine(stored.line));
    WriteSetting(group + "SpeedEntry",
                 stored.speedEntry ? std::to_string(*stored.speedEntry) : std::string());
}

LineSettings LineForOpen(const std::string &port, std::uint32_t listSpeed, int speedEntry) {
    const std::optional<StoredLine> stored = ReadStoredLine(port);
    LineSettings line = stored ? stored->line : LineSettings{};
    if (!stored || stored->speedEntry != speedEntry)
        line.baud = listSpeed;
    return line;
}

void RememberLine(const std::string &port, const LineSettings &line, bool speedChosen,
                  int speedEntry) {
    const std::optional<StoredLine> old = ReadStoredLine(port);
    StoredLine stored{line, std::nullopt};
    if (speedChosen)
        stored.speedEntry = speedEntry;
    else if (old && old->line.baud == line.baud)
        stored.speedEntry = old->speedEntry;
    if (old != stored)
        WriteStoredLine(port, stored);
}

bool ReadReopenChoice() {
    return readText("ReopenOnReturn") == "1";
}

void WriteReopenChoice(bool reopen) {
    WriteSetting("ReopenOnReturn", reopen ? "1" : "0");
}
