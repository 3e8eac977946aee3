// Formatting of positions, motion, precision and the status line.
#include "core/positiontext.h"

#include <charconv>
#include <cmath>

// Writes a number with a fixed count of decimals for the texts below. The decimal point is a dot
// in every locale, because std::to_chars ignores the locale. A minus is dropped when just zeros
// remain after rounding: -0.04 with one decimal gives "0.0", while -0.06 keeps its sign as "-0.1".
std::string FixedText(double value, int decimals) {
    char text[64];
    const auto r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // std::to_chars writes no terminating null, so the end comes from r.ptr.
    std::string s(text, r.ptr);
    // "-0.0" says nothing the reader can use.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

namespace {

std::string coordinate(std::optional<double> degrees, const char *positive, const char *negative) {
    if (!degrees)
        return kUnknownValue;
    // The letter carries the sign: a latitude of -33.5 reads "33.500000° S". Zero takes the
    // positive letter.
    return FixedText(std::fabs(*degrees), 6) + "° " + (*degrees < 0 ? negative : positive);
}

// Keeps the last two digits of a value that must not be negative: 7 gives "07".
std::string twoDigits(int v) {
    return {char('0' + v / 10 % 10), char('0' + v % 10)};
}

} // namespace

std::string LatitudeText(std::optional<double> degrees) {
    return coordinate(degrees, "N", "S");
}

std::string LongitudeText(std::optional<double> degrees) {
    return coordinate(degrees, "E", "W");
}

std::string AltitudeText(std::optional<double> metres) {
    return metres ? FixedText(*metres, 1) + " m" : kUnknownValue;
}

std::string SpeedText(std::optional<double> knots) {
    if (!knots)
        return kUnknownValue;
    // A knot is 1.852 km/h, so 10 knots read "18.5 km/h (10.0 kn)".
    return FixedText(*knots * 1.852, 1) + " km/h (" + FixedText(*knots, 1) + " kn)";
}

std::string CourseText(std::optional<double> degrees) {
    return degrees ? FixedText(*degrees, 1) + "°" : kUnknownValue;
}

std::string DopText(std::optional<double> dop) {
    return dop ? FixedText(*dop, 2) : kUnknownValue;
}

std::string UtcText(std::optional<int> msOfDay, std::optional<NmeaDate> date) {
    if (!msOfDay)
        return kUnknownValue;
    std::string t;
    if (date)
        t = std::to_string(date->year) + "-" + twoDigits(date->month) + "-" + twoDigits(date->day) +
            " ";
    // A leap second is 23:59:60, after the day's last 86,400 seconds.
    const int leap = *msOfDay >= 86400000 ? 1 : 0;
    // Taking the leap second off keeps the hour at 23, and adding it back to the seconds alone
    // gives 60: 86400500 becomes 86399 and prints as 23:59:60.50. Hundredths are cut, not rounded,
    // so 999 ms shows as 99 and never carries.
    const int s = *msOfDay / 1000 - leap;
    t += twoDigits(s / 3600) + ":" + twoDigits(s / 60 % 60) + ":" + twoDigits(s % 60 + leap) + "." +
         twoDigits(*msOfDay % 1000 / 10);
    return t + " UTC";
}

std::string StatusText(const StatusFigures &f) {
    // The name for None already reads "no fix", so it must not get the suffix.
    std::string s = f.fix == FixMode::None ? "no fix" : std::string(FixModeName(f.fix)) + " fix";
    s += ", " + std::to_string(f.used) + " of " + std::to_string(f.inView) + " satellites used";
    if (f.msSinceSentence)
        s += ", last sentence " + FixedText(double(*f.msSinceSentence) / 1000.0, 1) + " s ago";
    else
        s += ", no sentence yet";
    s += ", " + std::to_string(f.sentencesPerSecond) + " sentences/s";
    s += ", " + std::to_string(f.checksumErrors) +
         (f.checksumErrors == 1 ? " checksum error" : " checksum errors");
    return s;
}

// Decimals shrink as the distance grows: 0.5 gives "0.5 m", 250 "250 m", 1500 "1.5 km" and 12345
// "12 km".
std::string DistanceText(double metres) {
    if (metres >= 1000.0)
        return FixedText(metres / 1000.0, metres >= 10000.0 ? 0 : 1) + " km";
    return FixedText(metres, metres >= 1.0 ? 0 : 1) + " m";
}
