// Date and time texts for the clock stamp and the suggested capture file name.
#pragma once

#include <chrono>
#include <string>

// Tests replace the program's source, which gives the user's short date and long time.
class ClockSource {
public:
    using Time = std::chrono::system_clock::time_point;
    virtual ~ClockSource() = default;
    [[nodiscard]] virtual std::string dateText(Time at) = 0;
    [[nodiscard]] virtual std::string timeText(Time at) = 0;
};

// CR LF "========" date "  " time "========" CR LF of the moment a chunk came; empty when clock
// is false. The date is read before the time.
[[nodiscard]] std::string ClockStamp(bool clock, ClockSource &source, ClockSource::Time at);

// One reading of the clock now, date first.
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
