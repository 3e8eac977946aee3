// Writing and reading the timing file's lines, with the civil calendar done by hand so that
// no time zone or locale takes part.
#include "core/rawtiming.h"

#include "core/lineescape.h"

#include <charconv>
#include <cstdio>

namespace {

// Turns timing records into text lines and back, converting between a millisecond count and a
// calendar date by integer arithmetic alone. Writing runs from TimingLine through IsoUtcMs to
// civilFromDays; reading runs from ParseTiming through ParseIsoUtcMs to daysFromCivil, so a change
// to one direction needs its mirror in the other. Nothing is kept between calls. Within one call
// ParseTiming carries a running byte total from line to line and stops at the first fault, leaving
// the entries read before it in the result.
constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 from a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, so a leap day falls last and
    // shifts no other month.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The -3 wraps as unsigned, but the sum comes out right. 2024-02-29 is month 11 of the shifted
    // year: (153 * 11 + 2) / 5 + 29 - 1 = 365, the last day of a leap year.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives era 4 and doe 135080; 4 * 146097 + 135080 is 719468, so the subtraction
    // makes that day zero.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down; that keeps
    // doe within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. The last term matters only on the era's
    // final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool digitsAt(std::string_view text, std::size_t pos, std::size_t count, unsigned &value) {
    if (pos + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // On failure value may hold the digits read so far, so callers use it only after true.
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

bool isLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned daysInMonth(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

template <typename T> bool parseNumber(std::string_view text, T &value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12x" fails, as do an empty field and a number too large
    // for T.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string lineError(std::size_t line, const std::string &what) {
    return "Timing file line " + std::to_string(line) + ": " + what;
}

} // namespace

std::string TimingPathFor(const std::string &capturePath) {
    return capturePath + ".timing";
}

std::string IsoUtcMs(std::int64_t utcMs) {
    std::int64_t days = utcMs / kMsPerDay;
    std::int64_t ms = utcMs % kMsPerDay;
    // The remainder takes the sign of utcMs. For -1 it is -1 on day 0, which becomes 86399999 on
    // day -1: 1969-12-31T23:59:59.999Z.
    if (ms < 0) {
        ms += kMsPerDay;
        --days;
    }
    const Civil c = civilFromDays(days);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02d.%03dZ",
                  static_cast<long long>(c.year), c.month, c.day, static_cast<int>(ms / 3'600'000),
                  static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
    return text;
}

std::optional<std::int64_t> ParseIsoUtcMs(std::string_view text) {
    // Exactly the form IsoUtcMs writes: a reader that guessed at others would misplace chunks.
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return std::nullopt;
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    if (!digitsAt(text, 0, 4, year) || !digitsAt(text, 5, 2, month) || !digitsAt(text, 8, 2, day) ||
        !digitsAt(text, 11, 2, hour) || !digitsAt(text, 14, 2, minute) ||
        !digitsAt(text, 17, 2, second) || !digitsAt(text, 20, 3, ms))
        return std::nullopt;
    // The month is tested before daysInMonth uses it as a table index, so this order must stay.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    return daysFromCivil(year, month, day) * kMsPerDay +
           ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + ms;
}

std::string TimingLine(const TimingEntry &entry) {
    return IsoUtcMs(entry.utcMs) + ' ' + std::to_string(entry.offset) + ' ' +
           std::to_string(entry.length) + "\r\n";
}

TimingParse ParseTiming(std::string_view text, std::uint64_t captureSize) {
    TimingParse result;
    std::uint64_t expected = 0;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        // Blank and comment lines are counted too, so an error's number matches the line in the
        // file.
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t first = line.find(' ');
        // A missing first space is passed on as npos, so the one test below covers both
        // separators.
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(' ', first + 1);
        if (second == std::string_view::npos) {
            result.error = lineError(lineNumber, "expected time, offset and length");
            return result;
        }
        TimingEntry entry;
        const auto time = ParseIsoUtcMs(line.substr(0, first));
        // A further space or field would end up in the length text and fail there. A zero length
        // is refused as well.
        if (!time || !parseNumber(line.substr(first + 1, second - first - 1), entry.offset) ||
            !parseNumber(line.substr(second + 1), entry.length) || entry.length == 0) {
            result.error = lineError(lineNumber, "not a time, an offset and a length");
            return result;
        }
        entry.utcMs = *time;
        // After an entry at offset 0 with length 4096, only offset 4096 is accepted: less would
        // overlap, more would leave a gap.
        if (entry.offset != expected) {
            result.error =
                lineError(lineNumber, "offset " + std::to_string(entry.offset) + " where " +
                                          std::to_string(expected) + " was due");
            return result;
        }
        expected += entry.length;
        if (expected > captureSize) {
            result.error = lineError(lineNumber, "reaches past the capture's " +
                                                     std::to_string(captureSize) + " bytes");
            return result;
        }
        result.entries.push_back(entry);
    }
    // Totals above captureSize were refused in the loop, so this catches a shortfall. Empty text
    // with a captureSize of 0 passes.
    if (expected != captureSize)
        result.error = "The timing file covers " + std::to_string(expected) +
                       " bytes; the capture holds " + std::to_string(captureSize);
    return result;
}
