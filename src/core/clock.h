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

// The moment as the stamp shows it: date "  " time, the date read first.
[[nodiscard]] std::string StampMoment(ClockSource &source);

// The line a gap in reception leaves in the pane and the log, whatever the Clock option, in the
// stamp's form: CR LF "========" port " gone " went ", back " back "========" CR LF.
[[nodiscard]] std::string GapStamp(const std::string &port, const std::string &went,
                                   const std::string &back);
