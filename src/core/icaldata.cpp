// Hex and decimal text to numbers and bytes, with the standard StrToInt rules.
#include "core/icaldata.h"

#include "core/exception.h"

#include <optional>

namespace {

// Turns hex and integer text into numbers or bytes. The two hex functions first reduce the text to
// bare digits with filterHexText, then build their result from those. StrToInt throws where
// parseInteger finds no value, and SafeStrToInt screens the text before it calls StrToInt.
bool isBlank(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

// The digits of an accepted text, blanks removed; nothing for a rejected one.
std::optional<std::string> filterHexText(std::string_view text) {
    // Only a text of no characters is rejected here. One of blanks alone is accepted with no
    // digits, which gives the value 0 or no bytes.
    if (text.empty())
        return std::nullopt;
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (isBlank(c))
            continue;
        if (!IsHexDigit(c))
            return std::nullopt;
        digits.push_back(c);
    }
    return digits;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The StrToInt grammar; nothing when the text breaks it.
std::optional<std::int32_t> parseInteger(std::string_view text) {
    std::size_t i = 0;
    // Only leading spaces are skipped; a trailing one reaches the digit loops and rejects the
    // text.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);
    if (rest.empty())
        return std::nullopt;

    std::size_t prefix = 0;
    // A '0' alone is no prefix, so "010" is read as decimal 10.
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')
        prefix = 1;
    else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        prefix = 2;

    if (prefix != 0) {
        const std::string_view digits = rest.substr(prefix);
        if (digits.empty())
            return std::nullopt;
        std::uint32_t value = 0;
        for (char c : digits) {
            // Above 0x0FFFFFFF the top four bits are in use and the next shift would lose them.
            // Leading zeros do not count: "$0000000012" is 18.
            if (!IsHexDigit(c) || value > 0x0FFFFFFFu)
                return std::nullopt;
            value = (value << 4) | static_cast<std::uint32_t>(HexDigitValue(c));
        }
        // The 32-bit pattern is the value, so $FFFFFFFF is -1 and a sign negates it modulo 2^32.
        return static_cast<std::int32_t>(negative ? 0u - value : value);
    }

    // The negative range reaches one further. Checking after each digit keeps value far inside 64
    // bits, however long the text is.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : rest) {
        if (!isDecimalDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // The same result as for '0', so callers test with IsHexDigit first.
    return 0;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool HexTextToCardinal(std::string_view text, std::uint32_t &value) {
    const auto digits = filterHexText(text);
    if (!digits)
        return false;
    std::uint32_t result = 0;
    // The shift pushes out the oldest digits: "123456789" gives 0x23456789.
    for (char c : *digits)
        result = (result << 4) | static_cast<std::uint32_t>(HexDigitValue(c));
    value = result;
    return true;
}

bool HexTextToBytes(std::string_view text, std::string &bytes) {
    bytes.clear();
    const auto digits = filterHexText(text);
    if (!digits)
        return false;
    bytes.reserve(digits->size() / 2);
    // Written as i + 1 < size, since size() - 1 would wrap round for no digits. "ABC" gives the
    // single byte 0xAB.
    for (std::size_t i = 0; i + 1 < digits->size(); i += 2) {
        const int byte = (HexDigitValue((*digits)[i]) << 4) | HexDigitValue((*digits)[i + 1]);
        bytes.push_back(static_cast<char>(byte));
    }
    return true;
}

// True for an empty text, so a caller that needs a digit must check for that itself.
bool IsDigitText(std::string_view text) {
    for (char c : text) {
        if (!isDecimalDigit(c))
            return false;
    }
    return true;
}

std::int32_t SafeStrToInt(std::string_view text) {
    if (text.empty())
        return 0;
    std::string_view looked = text;
    // Takes off one sign only; a second one fails the digit test, so "--5" gives 0.
    if (looked[0] == '+' || looked[0] == '-')
        looked.remove_prefix(1);
    // Stricter than StrToInt: "$10" and " 5" give 0 here. The ten digits are counted without the
    // sign but with leading zeros, so "00000000012" gives 0 too.
    if (looked.empty() || !IsDigitText(looked) || looked.size() > 10)
        return 0;
    return StrToInt(text);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = parseInteger(text))
        return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}
