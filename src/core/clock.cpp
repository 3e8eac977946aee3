// The clock stamp put ahead of a received chunk.
#include "core/clock.h"

std::string ClockStamp(bool clock, ClockSource &source) {
    if (!clock)
        return {};
    // Two separate readings, date first: just after midnight they may disagree by a day.
    const std::string date = source.dateText();
    const std::string time = source.timeText();
    return "\r\n========" + date + "  " + time + "========\r\n";
}
