// Auto-send's countdown in ticks of 1 ms, and the steady clock that counts the ticks.
#include "core/autotx.h"

#include <algorithm>

// Advances a countdown by elapsed ticks and measures those ticks against a steady clock. A
// countdown of 0 is off, and a period of zero or less makes it fire once and stop. TickClock
// counts from a fixed start, and ticksSince marks the ticks it returns as counted, so untilTicks
// reckons from the last counted tick.
CountdownStep AdvanceCountdown(std::int32_t countdown, std::int32_t period, std::int64_t ticks) {
    if (countdown == 0)
        return {0, false};
    if (ticks < countdown)
        return {static_cast<std::int32_t>(countdown - ticks), false};
    if (period <= 0)
        return {0, true};
    // Several missed periods give one firing and keep the rhythm. With countdown 30, period 100
    // and 250 ticks, late is 220 and 80 remain. An exact multiple leaves a full period, never 0.
    const std::int64_t late = ticks - countdown;
    return {static_cast<std::int32_t>(period - late % period), true};
}

void TickClock::restart(Clock::time_point now) {
    m_start = now;
    m_counted = 0;
}

std::int64_t TickClock::ticksSince(Clock::time_point now) {
    const std::int64_t total =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
    // Only whole milliseconds are counted, so a fraction carries over to the next call. A time
    // before the last counted tick gives 0.
    const std::int64_t passed = std::max<std::int64_t>(total - m_counted, 0);
    m_counted += passed;
    return passed;
}

std::chrono::milliseconds TickClock::untilTicks(std::int64_t ticks, Clock::time_point now) const {
    const Clock::time_point due = m_start + std::chrono::milliseconds(m_counted + ticks);
    if (due <= now)
        return std::chrono::milliseconds(0);
    // Adding half a millisecond before the floor rounds to the nearest: 1.6 ms becomes 2 and 1.4
    // becomes 1.
    return std::chrono::floor<std::chrono::milliseconds>(due - now +
                                                         std::chrono::microseconds(500));
}
