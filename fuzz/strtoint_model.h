// A second, plain reading of the standard integer conversion to hold StrToInt against.
#pragma once

#include "check.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Reads leading spaces, one sign, an optional hex prefix and then digits to the end, and returns
// nothing if the text breaks that form or the number does not fit. A space after the sign is
// refused, as is a prefix with no digits.
inline std::optional<std::int32_t> StrToIntModel(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    const std::string_view rest = t.substr(i);
    std::size_t digitsAt = 0;
    bool hex = true;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X'))
        digitsAt = 1;
    else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        digitsAt = 2;
    else
        hex = false;
    const std::string_view digits = rest.substr(digitsAt);
    if (digits.empty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : digits) {
        if (hex ? !IsHexChar(c) : (c < '0' || c > '9'))
            return std::nullopt;
        v = v * (hex ? 16 : 10) + DigitValue(c);
        // Checked after each digit, so v cannot overflow its 64 bits however long the text is.
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (hex) {
        // Hex may fill all 32 bits and is reread as signed: "$FFFFFFFF" is -1, and so is "-$1".
        const auto bits = static_cast<std::uint32_t>(negative ? 0u - v : v);
        return static_cast<std::int32_t>(bits);
    }
    // The negative side reaches one further, so "-2147483648" passes and "2147483648" does not.
    if (v > (negative ? 2147483648ull : 2147483647ull))
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(v)
                                              : static_cast<std::int64_t>(v));
}
