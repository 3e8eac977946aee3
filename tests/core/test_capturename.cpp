// The suggested capture file name and the ".TXT" extension rule.
#include "core/capturename.h"

#include <gtest/gtest.h>

namespace {

// The date and time are joined by an ampersand, with slashes and colons turned into dashes. Dots
// and blanks stay, so "10:30:05 PM" becomes "10-30-05 PM", and two empty texts still give "&.TXT".
TEST(SuggestedFileName, SeparatorsThatAPathCannotHoldBecomeDashes) {
    const struct {
        const char *date;
        const char *time;
        const char *name;
    } cases[] = {
        {"2024/12/21", "10:30:05", "2024-12-21&10-30-05.TXT"},
        {"2024-5-1", "9:05:07", "2024-5-1&9-05-07.TXT"},
        {"21.12.2024", "10:30:05 PM", "21.12.2024&10-30-05 PM.TXT"},
        {"", "", "&.TXT"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SuggestedFileName(c.date, c.time), c.name);
}

// The last four characters decide, compared without regard to case. ".txt" is all extension and
// stays, "txt" lacks the dot, and "run1.txt " ends in a blank, so both get the extension appended.
// Paths shorter than four characters must not be indexed from before their start.
TEST(ApplyTxtExtension, KeepsATxtEndingOfAnyCaseAndAppendsOtherwise) {
    const struct {
        const char *path;
        const char *result;
    } cases[] = {
        {"run1", "run1.TXT"},
        {"run1.txt", "run1.txt"},
        {"RUN1.Txt", "RUN1.Txt"},
        {"/tmp/x/log.TXT", "/tmp/x/log.TXT"},
        {"run1.log", "run1.log.TXT"},
        {"REPORT", "REPORT.TXT"},
        {"data.tab", "data.tab.TXT"},
        {"ab", "ab.TXT"},
        {"", ".TXT"},
        {".txt", ".txt"},
        {"txt", "txt.TXT"},
        {"a_txt", "a_txt.TXT"},
        {"run1.txt ", "run1.txt .TXT"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplyTxtExtension(c.path), c.result) << c.path;
}

} // namespace

namespace {

// An inner ".gpx" does not count: "/tmp/track.gpx.txt" ends in ".txt" and so gets a second ".gpx".
// An ending that matches keeps its own case.
TEST(ApplyExtension, AnyExtensionByTheSameRule) {
    EXPECT_EQ(ApplyExtension("/tmp/track", ".gpx"), "/tmp/track.gpx");
    EXPECT_EQ(ApplyExtension("/tmp/track.GPX", ".gpx"), "/tmp/track.GPX");
    EXPECT_EQ(ApplyExtension("/tmp/track.gpx.txt", ".gpx"), "/tmp/track.gpx.txt.gpx");
}

} // namespace
