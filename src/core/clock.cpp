// The clock stamp put ahead of a received chunk, and the line a gap in reception leaves.
#include "core/clock.h"

namespace {
std::string stampText(const ClockMoment &moment) {
    return moment.date + "  " + moment.time;
}

ClockMoment momentAt(ClockSource &source, ClockSource::Time at) {
    ClockMoment moment;
    moment.date = source.dateText(at);
    moment.time = source.timeText(at);
    return moment;
}
} // namespace

std::string ClockStamp(bool clock, ClockSource &source, ClockSource::Time at) {
    if (!clock)
        return {};
    return "\r\n========" + stampText(momentAt(source, at)) + "========\r\n";
}

ClockMoment ReadMoment(ClockSource &source) {
    return momentAt(source, std::chrono::system_clock::now());
}

std::string GapStamp(const std::string &port, const ClockMoment &went, const ClockMoment &back) {
    return "\r\n========" + port + " gone " + stampText(went) + ", back " + stampText(back) +
           "========\r\n";
}
