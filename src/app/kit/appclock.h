// The program's clock: the user's short date and long time, replaceable by tests.
#pragma once

#include "core/clock.h"

#include <QString>

class QLocale;
class QTime;

// The source the clock stamp and the suggested capture file name read.
[[nodiscard]] ClockSource &AppClock();

// For tests: a fixed clock; nullptr restores the system's clock; the caller keeps the source alive
// while it is set.
void SetAppClock(ClockSource *source);

// The time in the locale's long time format without its zone: "9:05:07", never "09:05:07 UTC".
[[nodiscard]] QString LongTimeText(const QLocale &locale, const QTime &time);
