// The system's clock formatted by the user's locale.
#include "app/kit/appclock.h"
#include "app/kit/localetext.h"
#include "core/timeformat.h"

#include <QDateTime>
#include <QLocale>

#include <ctime>

namespace {
// Formatting through the locale costs more than the rest of a small chunk's handling; within
// one second of the clock the texts cannot change.
class CachedText {
public:
    // Calls format only when the second differs from the last one. The returned reference shows
    // the new text after the next change, so a caller that keeps it must copy.
    template <class Format> const std::string &at(std::time_t second, Format format) {
        if (second != m_second) {
            m_text = toLocaleBytes(format());
            m_second = second;
        }
        return m_text;
    }

private:
    // One second before 1970, so the first call with a present-day time formats.
    std::time_t m_second = -1;
    std::string m_text;
};

// Drops what is below a millisecond and gives local time.
QDateTime localTime(ClockSource::Time at) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
}

class LocaleClock : public ClockSource {
public:
    std::string dateText(Time at) override {
        return m_date.at(std::chrono::system_clock::to_time_t(at), [at] {
            return QLocale::system().toString(localTime(at).date(), QLocale::ShortFormat);
        });
    }
    std::string timeText(Time at) override {
        return m_time.at(std::chrono::system_clock::to_time_t(at),
                         [at] { return LongTimeText(QLocale::system(), localTime(at).time()); });
    }

private:
    // One cache for each text: a shared one would answer timeText with the date in the same
    // second.
    CachedText m_date;
    CachedText m_time;
};

LocaleClock systemClock;
ClockSource *current = &systemClock;
} // namespace

// A QTime carries no zone, so the zone is taken out of the locale's long format first.
QString LongTimeText(const QLocale &locale, const QTime &time) {
    const std::string format = DayPeriodAsAmPm(
        TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat).toUtf8().toStdString()));
    return locale.toString(time, QString::fromStdString(format));
}

ClockSource &AppClock() {
    return *current;
}

// Null brings back the system's clock. The source is not owned and must outlive its use here.
void SetAppClock(ClockSource *source) {
    current = source ? source : &systemClock;
}
