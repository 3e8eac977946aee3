// Reading the fields of an NMEA 0183 sentence: splitting, numbers, coordinates, time and date.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// More than any sentence we decode carries; a longer list is malformed.
inline constexpr std::size_t kMaxNmeaFields = 24;

using NmeaFields = std::array<std::string_view, kMaxNmeaFields>;

// The checksum of a sentence: the XOR of every byte of body, what stands between "$" and "*".
[[nodiscard]] std::uint8_t NmeaChecksum(std::string_view body);

// Splits at commas into views of body; returns how many fields there are, which may exceed
// the array (the extra ones are not stored).
[[nodiscard]] std::size_t SplitNmeaFields(std::string_view body, NmeaFields &fields);

// Plain decimal text: optional sign, digits, optional fraction; no exponent, no spaces.
// Independent of the C locale, so a comma-decimal desktop reads the same values.
[[nodiscard]] bool ParseNmeaDecimal(std::string_view text, double &value);

// Digits only, up to 9 of them.
[[nodiscard]] bool ParseNmeaUnsigned(std::string_view text, int &value);

// "ddmm.mmmm" (latitude, hemisphere N or S) or "dddmm.mmmm" (longitude, E or W) to signed
// degrees; false for minutes of 60 or more, or a value beyond the pole or the date line.
[[nodiscard]] bool ParseLatitude(std::string_view text, std::string_view hemisphere,
                                 double &degrees);
[[nodiscard]] bool ParseLongitude(std::string_view text, std::string_view hemisphere,
                                  double &degrees);

// "hhmmss" with an optional fraction, to milliseconds since midnight; a leap second, 23:59:60,
// comes after the day's last 86,400,000 ms.
[[nodiscard]] bool ParseNmeaTime(std::string_view text, int &msOfDay);

struct NmeaDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const NmeaDate &) const = default;
};

// "ddmmyy"; years 80-99 are 1980-1999, the rest 2000-2079. Any six digits read: whether they
// name a day is IsCalendarDate's to say.
[[nodiscard]] bool ParseNmeaDate(std::string_view text, NmeaDate &date);

// A day of the Gregorian calendar: no 31 April, 29 February in leap years only.
[[nodiscard]] bool IsCalendarDate(const NmeaDate &date);

// An optional field read by `parse`: an empty one means the receiver does not know, so the value
// it replaces goes too. False, with `out` unchanged, when the text does not parse.
template <typename T>
[[nodiscard]] bool ReadOptionalField(std::string_view text, std::optional<T> &out,
                                     bool (*parse)(std::string_view, T &)) {
    T value{};
    if (text.empty())
        out.reset();
    else if (parse(text, value))
        out = value;
    else
        return false;
    return true;
}
