// The clock stamp, over a clock that the test controls.
#include "core/capturename.h"
#include "core/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands out scripted texts and records the order in which they were asked for.
class ScriptedClock : public ClockSource {
public:
    ScriptedClock(std::string date, std::string time)
        : m_date(std::move(date)), m_time(std::move(time)) {}
    // The moment passed in is ignored, so the result depends on the script alone and the tests can
    // hand over a default Time.
    std::string dateText(Time) override {
        readings.push_back("date");
        return m_date;
    }
    std::string timeText(Time) override {
        readings.push_back("time");
        return m_time;
    }
    // Both overrides append here, which makes the order of the calls, and their absence, visible
    // to a test.
    std::vector<std::string> readings;

private:
    std::string m_date;
    std::string m_time;
};

TEST(ClockStamp, DateAndTimeBetweenEqualsSignsOnALineOfTheirOwn) {
    ScriptedClock clock("2024-5-1", "9:05:07");
    // Eight equals signs stand on both sides and two blanks part date from time. The line breaks
    // before and after keep the stamp off the lines of received data around it.
    EXPECT_EQ(ClockStamp(true, clock, {}), "\r\n========2024-5-1  9:05:07========\r\n");
    EXPECT_EQ(clock.readings, (std::vector<std::string>{"date", "time"}));
}

// The switch must be tested before the clock is touched, so an unchecked stamp costs no reading
// and leaves the list empty.
TEST(ClockStamp, UncheckedGivesNothingAndReadsNoClock) {
    ScriptedClock clock("2024-5-1", "9:05:07");
    EXPECT_EQ(ClockStamp(false, clock, {}), "");
    EXPECT_TRUE(clock.readings.empty());
}

TEST(ClockStamp, AGapNamesThePortAndBothMomentsInTheStampsForm) {
    // Each moment has its own clock because a scripted clock repeats one fixed text; a single
    // clock would give equal moments and hide a swap of gone and back.
    ScriptedClock went("2024-5-1", "9:05:07");
    ScriptedClock back("2024-5-1", "9:05:19");
    EXPECT_EQ(
        GapStamp("/dev/ttyUSB0", ReadMoment(went), ReadMoment(back)),
        "\r\n========/dev/ttyUSB0 gone 2024-5-1  9:05:07, back 2024-5-1  9:05:19========\r\n");
    EXPECT_EQ(went.readings, (std::vector<std::string>{"date", "time"}));
}

// The clock overload must give the same name as the overload that takes two texts, with one
// reading of each part.
TEST(SuggestedFileName, ReadsDateThenTimeFromTheClock) {
    ScriptedClock clock("2024/12/21", "10:30:05");
    EXPECT_EQ(SuggestedFileName(clock), "2024-12-21&10-30-05.TXT");
    EXPECT_EQ(clock.readings, (std::vector<std::string>{"date", "time"}));
}

} // namespace
