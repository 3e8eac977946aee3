// The long time format of a locale without its time-zone part.
#include "core/timeformat.h"

#include <cstddef>
#include <vector>

namespace {
// Cuts a time format into tokens and rebuilds it with some of them dropped or replaced. Both
// public functions start from tokens(), whose pieces cover the format without gaps, so whatever is
// left alone is joined back byte for byte. The pieces are views into the caller's format, which
// must outlive them.
enum class Kind { Zone, Separator, Other };

struct Token {
    std::string_view text;
    Kind kind;
};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSeparator(char c) {
    return c == ' ' || c == ',' || c == '(' || c == ')' || c == '[' || c == ']';
}

bool closesBracket(const Token &token) {
    return token.text == ")" || token.text == "]";
}

// Fields are runs of one letter; '' is a quote, within quoted text as outside it.
std::size_t endOfQuoted(std::string_view format, std::size_t start) {
    // The scan starts past the opening quote. A doubled quote is stepped over, so 'o''clock' is
    // one token; an unclosed quote takes the rest of the format.
    std::size_t end = start + 1;
    while (end < format.size()) {
        if (format[end] != '\'') {
            ++end;
        } else if (end + 1 < format.size() && format[end + 1] == '\'') {
            end += 2;
        } else {
            return end + 1;
        }
    }
    return end;
}

std::vector<Token> tokens(std::string_view format) {
    std::vector<Token> result;
    for (std::size_t start = 0; start < format.size();) {
        const char c = format[start];
        std::size_t end = start + 1;
        Kind kind = Kind::Other;
        if (c == '\'') {
            end = endOfQuoted(format, start);
        } else if (isAsciiLetter(c)) {
            // Only the same letter extends a field: "tttt" is one zone token, while "Hm" is two
            // fields.
            while (end < format.size() && format[end] == c)
                ++end;
            if (c == 't')
                kind = Kind::Zone;
        } else if (isSeparator(c)) {
            kind = Kind::Separator;
        }
        result.push_back({format.substr(start, end - start), kind});
        start = end;
    }
    return result;
}
} // namespace

std::string TimeFormatWithoutZone(std::string_view format) {
    const std::vector<Token> all = tokens(format);
    std::vector<bool> dropped(all.size(), false);
    for (std::size_t zone = 0; zone < all.size(); ++zone) {
        if (all[zone].kind != Kind::Zone)
            continue;
        dropped[zone] = true;
        // For "HH:mm:ss (t)" this walks back over "(" and the space, and the next loop takes ")",
        // leaving "HH:mm:ss". Other separators after the zone stay unless nothing precedes it.
        std::size_t before = zone;
        while (before > 0 && all[before - 1].kind == Kind::Separator)
            dropped[--before] = true;
        std::size_t after = zone + 1;
        while (after < all.size() && closesBracket(all[after]))
            dropped[after++] = true;
        // Nothing before it: what stood between the zone and the time goes with the zone.
        if (before == 0)
            while (after < all.size() && all[after].kind == Kind::Separator)
                dropped[after++] = true;
    }
    std::string result;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!dropped[i])
            result += all[i].text;
    return result;
}

std::string DayPeriodAsAmPm(std::string_view format) {
    std::string result;
    // Tokens are never empty, so front() is valid. A quoted B begins with its quote and is kept,
    // while "BBBB" becomes a single AP.
    for (const Token &token : tokens(format))
        result += token.text.front() == 'B' ? std::string("AP") : std::string(token.text);
    return result;
}
