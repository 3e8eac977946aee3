// The system's clock formatted by the user's locale.
#include "appclock.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {
// Formats the current date and time in the system locale and converts them to the local 8-bit
// encoding. Callers reach a clock through one shared pointer, which starts at the system's clock
// and which SetAppClock can redirect, affecting later AppClock calls.
class LocaleClock : public ClockSource {
public:
    std::string dateText() override {
        return QLocale::system()
            .toString(QDate::currentDate(), QLocale::ShortFormat)
            .toLocal8Bit()
            .toStdString();
    }
    std::string timeText() override {
        return QLocale::system()
            .toString(QTime::currentTime(), QLocale::LongFormat)
            .toLocal8Bit()
            .toStdString();
    }
};

LocaleClock systemClock;
ClockSource *current = &systemClock;
} // namespace

ClockSource &AppClock() {
    return *current;
}

void SetAppClock(ClockSource *source) {
    current = source ? source : &systemClock;
}
