// Date and time texts for the clock stamp and the suggested capture file name.
#pragma once

#include <string>

// Tests replace the program's source, which gives the user's short date and long time.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    [[nodiscard]] virtual std::string dateText() = 0;
    [[nodiscard]] virtual std::string timeText() = 0;
};

// CR LF "========" date "  " time "========" CR LF; empty when clock is false.
// The date is read before the time, as two readings.
[[nodiscard]] std::string ClockStamp(bool clock, ClockSource &source);

// One reading of the clock, date first: just after midnight the two may disagree by a day.
struct ClockMoment {
    std::string date;
    std::string time;
};
[[nodiscard]] ClockMoment ReadMoment(ClockSource &source);

// The line a gap in reception leaves in the pane and the log, whatever the Clock option, in the
// stamp's form: CR LF "========" port " gone " date "  " time ", back " date "  " time
// "========" CR LF.
[[nodiscard]] std::string GapStamp(const std::string &port, const ClockMoment &went,
                                   const ClockMoment &back);
