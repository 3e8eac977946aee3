// The clock stamp put ahead of a received chunk, and the line a gap in reception leaves.
#include "core/clock.h"

std::string ClockStamp(bool clock, ClockSource &source) {
    if (!clock)
        return {};
    // Two separate readings, date first: just after midnight they may disagree by a day.
    return "\r\n========" + StampMoment(source) + "========\r\n";
}

std::string StampMoment(ClockSource &source) {
    const std::string date = source.dateText();
    return date + "  " + source.timeText();
}

std::string GapStamp(const std::string &port, const std::string &went, const std::string &back) {
    return "\r\n========" + port + " gone " + went + ", back " + back + "========\r\n";
}
