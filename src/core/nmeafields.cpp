// Field readers for NMEA 0183 sentences; none allocates and none reads the C locale.
#include "core/nmeafields.h"

#include <cmath>
#include <cstdint>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The loop finds no fault with empty text, so the return has to reject it.
bool allDigits(std::string_view text) {
    for (char c : text)
        if (!isDigit(c))
            return false;
    return !text.empty();
}

// Checks nothing: the caller must already know that both characters exist and are digits.
int twoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Degrees and minutes as the receivers write them: the last two digits before the point are
// whole minutes, everything ahead of them is degrees.
bool parseCoordinate(std::string_view text, int degreeDigits, double limit, double &degrees) {
    const std::size_t point = text.find('.');
    const std::size_t whole = point == std::string_view::npos ? text.size() : point;
    // The width before the point is exact, so leading zeros are required: latitude has 4 digits,
    // longitude 5. That also guarantees the two minute digits that the split below cuts off.
    if (whole != std::size_t(degreeDigits) + 2 || !allDigits(text.substr(0, whole)))
        return false;
    int deg = 0;
    double minutes = 0;
    if (!ParseNmeaUnsigned(text.substr(0, whole - 2), deg) ||
        !ParseNmeaDecimal(text.substr(whole - 2), minutes) || minutes >= 60.0)
        return false;
    // "4807.038" gives 48 + 7.038 / 60 = 48.1173.
    degrees = deg + minutes / 60.0;
    // The output is already written when this fails, so callers must ignore it after false.
    return degrees <= limit;
}

} // namespace

std::uint8_t NmeaChecksum(std::string_view body) {
    std::uint8_t x = 0;
    for (const char c : body)
        x ^= static_cast<std::uint8_t>(c);
    return x;
}

std::size_t SplitNmeaFields(std::string_view body, NmeaFields &fields) {
    std::size_t count = 0;
    for (;;) {
        const std::size_t comma = body.find(',');
        // Counting goes on after the array is full, which lets the caller notice an overlong
        // sentence. An empty body counts as one empty field.
        if (count < fields.size())
            fields[count] = body.substr(0, comma);
        ++count;
        if (comma == std::string_view::npos)
            return count;
        body.remove_prefix(comma + 1);
    }
}

bool ParseNmeaDecimal(std::string_view text, double &value) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Nineteen significant digits fit the mantissa; receivers write a dozen at most.
    std::uint64_t mantissa = 0;
    int digits = 0;
    // Stays -1 until the point, then counts the digits after it. A second point fails as a
    // non-digit.
    int fraction = -1;
    for (char c : text) {
        if (c == '.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        // Leading zeros count towards the limit as well.
        if (!isDigit(c) || ++digits > 19)
            return false;
        mantissa = mantissa * 10 + std::uint64_t(c - '0');
        if (fraction >= 0)
            ++fraction;
    }
    // Rejects empty text, a lone sign and a lone point.
    if (digits == 0)
        return false;
    // Scaling once at the end keeps the digits exact until then: "12.50" is 1250 / 100.
    const double v = double(mantissa) / std::pow(10.0, fraction < 0 ? 0 : fraction);
    value = negative ? -v : v;
    return true;
}

bool ParseNmeaUnsigned(std::string_view text, int &value) {
    // Nine digits reach at most 999,999,999, which fits a 32-bit int, so the loop below cannot
    // overflow.
    if (text.size() > 9 || !allDigits(text))
        return false;
    int v = 0;
    for (char c : text)
        v = v * 10 + (c - '0');
    value = v;
    return true;
}

bool ParseLatitude(std::string_view text, std::string_view hemisphere, double &degrees) {
    if (hemisphere != "N" && hemisphere != "S")
        return false;
    if (!parseCoordinate(text, 2, 90.0, degrees))
        return false;
    if (hemisphere == "S")
        degrees = -degrees;
    return true;
}

bool ParseLongitude(std::string_view text, std::string_view hemisphere, double &degrees) {
    if (hemisphere != "E" && hemisphere != "W")
        return false;
    if (!parseCoordinate(text, 3, 180.0, degrees))
        return false;
    if (hemisphere == "W")
        degrees = -degrees;
    return true;
}

bool ParseNmeaTime(std::string_view text, int &msOfDay) {
    if (text.size() < 6 || !allDigits(text.substr(0, 6)))
        return false;
    double fraction = 0;
    // The point is passed along, so ".345" reads as a fraction, while "123519." fails for want of
    // a digit.
    if (text.size() > 6 && (text[6] != '.' || !ParseNmeaDecimal(text.substr(6), fraction)))
        return false;
    const int h = twoDigits(text, 0);
    const int m = twoDigits(text, 2);
    const int s = twoDigits(text, 4);
    if (h > 23 || m > 59 || s > (h == 23 && m == 59 ? 60 : 59))
        return false;
    // Truncated to whole milliseconds; the nudge keeps ".345" from reading as 344.999.
    const int ms = int(std::floor(fraction * 1000.0 + 1e-6));
    // The nudge can lift a fraction such as .9999999999 to 1000, hence the cap, which keeps it
    // from spilling into the next second. "123519" gives 45,319,000.
    msOfDay = ((h * 60 + m) * 60 + s) * 1000 + (ms > 999 ? 999 : ms);
    return true;
}

bool ParseNmeaDate(std::string_view text, NmeaDate &date) {
    if (text.size() != 6 || !allDigits(text))
        return false;
    const int y = twoDigits(text, 4);
    // The fields are stored in reverse of the text: "230394" becomes 1994, 3, 23.
    date = {y >= 80 ? 1900 + y : 2000 + y, twoDigits(text, 2), twoDigits(text, 0)};
    return true;
}

bool IsCalendarDate(const NmeaDate &d) {
    // The month must be in range before it indexes kDays.
    if (d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}
