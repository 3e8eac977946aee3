// The timing file's time stamps and lines, and the faults a reader must name.
#include "core/rawtiming.h"

#include <gtest/gtest.h>

namespace {

// Checks the timing file's text in both directions: times to ISO text and back, lines written and
// parsed, and the message for a faulty file. ParseTiming gets the text and the capture's size; the
// entries must cover the capture from byte 0 to its end without gap or overlap, and the error
// names the first break of that rule.
TEST(RawTiming, IsoTimesRoundTripAcrossCalendarEdges) {
    const struct {
        std::int64_t ms;
        const char *text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {951'782'400'000, "2000-02-29T00:00:00.000Z"}, // a leap day of a 400th year
        {1'798'255'568'123, "2026-12-26T03:26:08.123Z"},
        {1'798'761'599'999, "2026-12-31T23:59:59.999Z"}, // the last ms of a year
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    // The -1 case needs rounding down: it is day -1 with 86,399,999 ms gone, not day 0 with -1 ms.
    for (const auto &c : cases) {
        EXPECT_EQ(IsoUtcMs(c.ms), c.text);
        EXPECT_EQ(ParseIsoUtcMs(c.text), c.ms) << c.text;
    }
}

// The form is exact: three millisecond digits, a T and a closing Z. The date must exist too, and
// 2026 has no 29 February; hour 24 is refused.
TEST(RawTiming, RefusesTimesNotInTheWrittenForm) {
    for (const char *text : {"2026-12-26T03:26:08.12Z", "2026-12-26 03:26:08.123Z",
                             "2026-02-29T00:00:00.000Z", "2026-13-01T00:00:00.000Z",
                             "2026-12-26T24:00:00.000Z", "2026-12-26T03:26:08.123+01:00", ""})
        EXPECT_FALSE(ParseIsoUtcMs(text)) << text;
}

TEST(RawTiming, WrittenLinesReadBackAsTheyWere) {
    const std::vector<TimingEntry> entries = {
        {1'798'255'568'123, 0, 2048}, {1'798'255'568'124, 2048, 17}, {1'798'255'569'000, 2065, 1}};
    std::string text(kTimingHeader);
    for (const TimingEntry &e : entries)
        text += TimingLine(e);
    EXPECT_EQ(TimingLine(entries[1]), "2026-12-26T03:26:08.124Z 2048 17\r\n");
    // The last entry starts at 2065 and is one byte long, so only a capture of 2066 bytes is fully
    // covered.
    const TimingParse parsed = ParseTiming(text, 2066);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.entries, entries);
}

// A gap and an overlap give the same message, with the offset found and the one due. A length of
// zero is refused even for an empty capture, while an empty file is accepted for one.
TEST(RawTiming, NamesTheFirstFaultAgainstTheCapture) {
    const struct {
        const char *text;
        std::uint64_t size;
        const char *error;
    } cases[] = {
        {"", 0, ""},
        {"# only a comment\n", 5, "The timing file covers 0 bytes; the capture holds 5"},
        {"2026-12-26T03:26:08.123Z 0 4\n2026-12-26T03:26:08.124Z 5 1\n", 6,
         "Timing file line 2: offset 5 where 4 was due"},
        {"2026-12-26T03:26:08.123Z 0 4\n2026-12-26T03:26:08.124Z 2 3\n", 7,
         "Timing file line 2: offset 2 where 4 was due"},
        {"2026-12-26T03:26:08.123Z 0 9\n", 8,
         "Timing file line 1: reaches past the capture's 8 bytes"},
        {"2026-12-26T03:26:08.123Z 0 4\n", 8,
         "The timing file covers 4 bytes; the capture holds 8"},
        {"2026-12-26T03:26:08.123Z 0\n", 8, "Timing file line 1: expected time, offset and length"},
        {"2026-12-26T03:26:08.123Z 0 0\n", 0,
         "Timing file line 1: not a time, an offset and a length"},
        {"2026-12-26T03:26:08.123Z 0 x4\n", 4,
         "Timing file line 1: not a time, an offset and a length"},
        {"yesterday 0 4\n", 4, "Timing file line 1: not a time, an offset and a length"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseTiming(c.text, c.size).error, c.error) << c.text;
}

} // namespace
