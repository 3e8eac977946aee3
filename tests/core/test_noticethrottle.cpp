// A notice posted again and again: its first line at once, then one line a second with the count.
#include "core/noticethrottle.h"

#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;
using Line = NoticeThrottle::Line;
const NoticeThrottle::Clock::time_point t0{};

TEST(NoticeThrottle, AFloodGivesOneLineASecondWithItsCount) {
    NoticeThrottle throttle;
    EXPECT_EQ(throttle.Post("refused", t0), (Line{"refused", 1}));
    // 1 ms apart for just under a second: all counted, none written.
    for (int ms = 1; ms < 1000; ++ms)
        EXPECT_EQ(throttle.Post("refused", t0 + ms * 1ms), std::nullopt) << ms;
    EXPECT_EQ(throttle.NextDue(), t0 + 1s);
    EXPECT_TRUE(throttle.Due(t0 + 999ms).empty());
    EXPECT_EQ(throttle.Post("refused", t0 + 1000ms), (Line{"refused", 1000}));
    EXPECT_EQ(throttle.NextDue(), std::nullopt);
}

TEST(NoticeThrottle, RepeatsThatStopAreToldWhenTheirSecondIsOver) {
    NoticeThrottle throttle;
    (void)throttle.Post("log", t0);
    EXPECT_EQ(throttle.Post("log", t0 + 10ms), std::nullopt);
    EXPECT_EQ(throttle.Post("log", t0 + 20ms), std::nullopt);
    EXPECT_EQ(throttle.Due(t0 + 1s), (std::vector<Line>{{"log", 2}}));
    EXPECT_TRUE(throttle.Due(t0 + 5s).empty());
    // A quiet second later the notice is new again.
    EXPECT_EQ(throttle.Post("log", t0 + 3s), (Line{"log", 1}));
}

TEST(NoticeThrottle, DifferentNoticesAreNeverHeldBackByEachOther) {
    NoticeThrottle throttle;
    EXPECT_EQ(throttle.Post("a", t0), (Line{"a", 1}));
    EXPECT_EQ(throttle.Post("b", t0 + 1ms), (Line{"b", 1}));
    EXPECT_EQ(throttle.Post("a", t0 + 2ms), std::nullopt);
    EXPECT_EQ(throttle.Post("b", t0 + 3ms), std::nullopt);
    EXPECT_EQ(throttle.NextDue(), t0 + 1s);
    EXPECT_EQ(throttle.Due(t0 + 1s), (std::vector<Line>{{"a", 1}}));
    EXPECT_EQ(throttle.Due(t0 + 1001ms), (std::vector<Line>{{"b", 1}}));
}
} // namespace
