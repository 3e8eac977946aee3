// The clock stamp put ahead of a received chunk, and the line a gap in reception leaves.
#include "core/clock.h"

namespace {
std::string stampText(const ClockMoment &moment) {
    return moment.date + "  " + moment.time;
}
} // namespace

std::string ClockStamp(bool clock, ClockSource &source) {
    if (!clock)
        return {};
    return "\r\n========" + stampText(ReadMoment(source)) + "========\r\n";
}

ClockMoment ReadMoment(ClockSource &source) {
    // Two separate readings, date first.
    ClockMoment moment;
    moment.date = source.dateText();
    moment.time = source.timeText();
    return moment;
}

std::string GapStamp(const std::string &port, const ClockMoment &went, const ClockMoment &back) {
    return "\r\n========" + port + " gone " + stampText(went) + ", back " + stampText(back) +
           "========\r\n";
}
