// The transmit pane's text as bytes: as it stands, or read as hex digits.
#include "core/txencode.h"

#include "core/icaldata.h"

namespace {

// Pairs digits into bytes as they come, so no digit string is built.
class HexPairer {
public:
    explicit HexPairer(std::size_t capacity) { m_bytes.reserve(capacity / 2 + 1); }

    void add(int digit) {
        if (m_high < 0) {
            m_high = digit;
        } else {
            m_bytes.push_back(static_cast<char>((m_high << 4) | digit));
            m_high = -1;
        }
    }

    // An odd digit count is padded with "F".
    std::string finish() {
        if (m_high >= 0)
            add(0xF);
        return std::move(m_bytes);
    }

private:
    std::string m_bytes;
    int m_high = -1;
};

} // namespace

std::string EncodeTxText(std::string_view text, bool txHex) {
    if (!txHex)
        return std::string(text);
    HexPairer pairer(text.size());
    for (char c : text) {
        if (c == ' ')
            continue;
        if (IsHexDigit(c)) {
            pairer.add(HexDigitValue(c));
        } else if (c == '\r' || c == '\n') {
            // A line break counts as its own two digits, 0D or 0A, even behind an odd digit.
            pairer.add(0);
            pairer.add(c == '\r' ? 0xD : 0xA);
        } else {
            break; // what came before is still sent
        }
    }
    return pairer.finish();
}
