// The system's clock texts: the user's long time format, without its time-zone part.
#include "app/kit/appclock.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

namespace {

TEST(LongTimeText, IsTheLocalesLongTimeWithoutTheZone) {
    const struct {
        const char *locale;
        const char *expected;
    } cases[] = {
        {"C", "09:05:07"},       // HH:mm:ss t
        {"en_US", "9:05:07 AM"}, // h:mm:ss AP t
        {"ca_ES", "9:05:07"},    // H:mm:ss (t)
        {"be_BY", "09:05:07"},   // HH:mm:ss, t
        // Bh:mm:ss [t]: the day period as the locale's AM, never the letter
        {"zh_TW", "\xe4\xb8\x8a\xe5\x8d\x88"
                  "9:05:07"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LongTimeText(QLocale(QString::fromLatin1(c.locale)), QTime(9, 5, 7)),
                  QString::fromUtf8(c.expected))
            << c.locale;
}

TEST(AppClock, TheSystemsTimeTextNamesNoZone) {
    SetAppClock(nullptr);
    const std::string text = AppClock().timeText(std::chrono::system_clock::now());
    const std::string zone = QDateTime::currentDateTime().timeZoneAbbreviation().toStdString();
    ASSERT_FALSE(zone.empty());
    EXPECT_EQ(text.find(zone), std::string::npos) << text;
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), ' ') << text; // nor the space that set it apart
}

} // namespace
