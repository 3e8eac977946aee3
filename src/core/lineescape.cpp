// Escaping bytes into one line of text.
#include "core/lineescape.h"
#include "core/icaldata.h"

// Turns bytes into text without raw control characters and back, and cuts such text into lines.
// Escaping doubles each backslash, so when reading, a backslash always starts an escape and
// decoding has one meaning. Decoding gives up at the first bad escape and returns no partial
// result.
std::string EscapeLine(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\')
            line += "\\\\";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\t')
            line += "\\t";
        else if (b < 0x20 || b == 0x7F)
            line += {'\\', 'x', kDigits[b >> 4], kDigits[b & 0xF]};
        else
            line += c;
    }
    return line;
}

std::optional<std::string> UnescapeLine(std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            bytes += line[i];
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (++i == line.size())
            return std::nullopt;
        switch (line[i]) {
        case '\\':
            bytes += '\\';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'x': {
            // The size test comes first so that both digits exist before they are read: "\x4"
            // fails, "\x41" gives 4 * 16 + 1 = 65, "A".
            if (i + 2 >= line.size() || !IsHexDigit(line[i + 1]) || !IsHexDigit(line[i + 2]))
                return std::nullopt;
            bytes +=
                static_cast<char>(HexDigitValue(line[i + 1]) * 16 + HexDigitValue(line[i + 2]));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return bytes;
}

// The result is a view into the caller's buffer. Empty text also gives an empty line, so a loop
// must test text itself to tell the end from a blank line.
std::string_view TakeLine(std::string_view &text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}
