// The program's clock: the user's short date and long time, replaceable by tests.
#pragma once

#include "clock.h"

// The source the clock stamp and the suggested capture file name read.
[[nodiscard]] ClockSource &AppClock();

// nullptr restores the system's clock; the caller keeps the source alive while it is set.
void SetAppClock(ClockSource *source);
