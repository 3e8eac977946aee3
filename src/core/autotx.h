// Auto-send's countdown in ticks of 1 ms, and the steady clock that counts the ticks.
#pragma once

#include <chrono>
#include <cstdint>

struct CountdownStep {
    std::int32_t countdown; // ticks left until the next send; 0 is auto-send off
    bool send;
};

// `ticks` (0 or more) ticks pass at once. A countdown of 0 stays 0. At most one send: when the
// countdown ran out more than a period ago, the sends missed since are skipped, and the next one is
// due a whole number of periods after the one that was missed, so the rhythm holds.
[[nodiscard]] CountdownStep AdvanceCountdown(std::int32_t countdown, std::int32_t period,
                                             std::int64_t ticks);

// Counts the ticks from a start, so that a late wake-up shifts none of the ticks after it.
class TickClock {
public:
    using Clock = std::chrono::steady_clock;

    void restart(Clock::time_point now);
    // The whole ticks that passed since the previous call (or the restart).
    [[nodiscard]] std::int64_t ticksSince(Clock::time_point now);
    // From now until `ticks` ticks after the last one counted, to the nearest whole ms (the
    // timer takes whole ms; rounding up instead would carry each wake-up's lateness into the
    // next until a tick is lost); 0 when that moment has passed or is less than 0.5 ms away.
    [[nodiscard]] std::chrono::milliseconds untilTicks(std::int64_t ticks,
                                                       Clock::time_point now) const;

private:
    Clock::time_point m_start;
    std::int64_t m_counted = 0;
};
