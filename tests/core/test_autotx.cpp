// Auto-send's countdown over several ticks at once, and the clock that keeps its rhythm.
#include "core/autotx.h"

#include <gtest/gtest.h>

namespace {

struct Advance {
    std::int32_t countdown, period;
    std::int64_t ticks;
    std::int32_t after;
    bool send;
};

class AdvanceTest : public ::testing::TestWithParam<Advance> {};

TEST_P(AdvanceTest, SendsAtMostOnceAndKeepsThePhase) {
    const Advance c = GetParam();
    const CountdownStep step = AdvanceCountdown(c.countdown, c.period, c.ticks);
    EXPECT_EQ(step.countdown, c.after);
    EXPECT_EQ(step.send, c.send);
}

INSTANTIATE_TEST_SUITE_P(
    AutoTx, AdvanceTest,
    ::testing::Values(Advance{0, 0, 5, 0, false},  // off stays off
                      Advance{5, 5, 0, 5, false},  // no time, no tick
                      Advance{3, 3, 1, 2, false},  // one tick, as the timer always ticked
                      Advance{1, 3, 1, 3, true},   // runs out: send and reload
                      Advance{3, 3, 3, 3, true},   // a wake-up right on time
                      Advance{3, 3, 4, 2, true},   // one tick late: the next is still at 6
                      Advance{3, 3, 6, 3, true},   // the send at 6 is due too: skipped, no burst
                      Advance{3, 3, 10, 2, true},  // sends at 6 and 9 skipped, next at 12
                      Advance{1, 1, 50, 1, true},  // every tick: one send however late
                      Advance{4, 0, 4, 0, true})); // no period to reload: off after the send

TEST(TickClock, ALateWakeUpShiftsNoLaterTick) {
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    const TickClock::Clock::time_point t0{};
    TickClock clock;
    clock.restart(t0);
    EXPECT_EQ(clock.ticksSince(t0 + microseconds(2500)), 2);
    EXPECT_EQ(clock.untilTicks(3, t0 + microseconds(2500)), milliseconds(3)); // due at 5 ms
    EXPECT_EQ(clock.ticksSince(t0 + microseconds(7900)), 5);                  // 2.9 ms late
    EXPECT_EQ(clock.untilTicks(3, t0 + microseconds(7900)), milliseconds(2)); // due at 10 ms
    EXPECT_EQ(clock.untilTicks(1, t0 + microseconds(7900)), milliseconds(0)); // 0.1 ms away
    EXPECT_EQ(clock.untilTicks(0, t0 + microseconds(7900)), milliseconds(0)); // passed
    EXPECT_EQ(clock.ticksSince(t0 + microseconds(7990)), 0); // an early wake-up counts none
    clock.restart(t0 + milliseconds(100));
    EXPECT_EQ(clock.ticksSince(t0 + milliseconds(101)), 1);
}

} // namespace
