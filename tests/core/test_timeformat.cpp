// The zone taken out of the locales' long time formats, as Qt's locale data writes them.
#include "core/timeformat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char *format;
    const char *expected;
};

TEST(TimeFormatWithoutZone, TakesTheZoneAndTheSeparatorsThatSetItApart) {
    const Case cases[] = {
        {"HH:mm:ss t", "HH:mm:ss"},
        {"h:mm:ss AP t", "h:mm:ss AP"},
        {"h:mm:ss AP, t", "h:mm:ss AP"},
        {"HH:mm:ss (t)", "HH:mm:ss"},
        {"APh:mm:ss [t]", "APh:mm:ss"},
        {"t HH:mm:ss", "HH:mm:ss"},
        {"t APh:mm:ss", "APh:mm:ss"},
        {"h:mm:ss t AP", "h:mm:ss AP"},
        {"h:mm:ss (t) AP", "h:mm:ss AP"},
        // Quoted text and the letters of other locales stay, dots of abbreviations too.
        {"'Klock' H.mm:ss (t)", "'Klock' H.mm:ss"},
        {"HH 'h' mm 'min' ss 's' t", "HH 'h' mm 'min' ss 's'"},
        {"H:mm:ss '\xd1\x87'. t", "H:mm:ss '\xd1\x87'."},
        {"AP h\xec\x8b\x9c m\xeb\xb6\x84 s\xec\xb4\x88 t",
         "AP h\xec\x8b\x9c m\xeb\xb6\x84 s\xec\xb4\x88"},
        {"HH:mm:ss 't' t", "HH:mm:ss 't'"},
        {"HH 'o''clock' t", "HH 'o''clock'"},
        {"HH:mm:ss", "HH:mm:ss"},
        {"t", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimeFormatWithoutZone(c.format), c.expected) << c.format;
}

TEST(DayPeriodAsAmPm, ReadsTheDayPeriodFieldAsAmPm) {
    const Case cases[] = {
        {"Bh:mm:ss", "APh:mm:ss"},
        {"h:mm:ss BBBB", "h:mm:ss AP"},
        {"'B' h:mm:ss", "'B' h:mm:ss"}, // quoted, a letter of the text
        {"HH:mm:ss", "HH:mm:ss"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DayPeriodAsAmPm(c.format), c.expected) << c.format;
}

} // namespace
