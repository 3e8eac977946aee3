// EncodeTxText: text goes out unchanged; hex mode follows the transmit pane's own reading.
#include "check.h"
#include "core/txencode.h"

#include <string>

namespace {

// Holds EncodeTxText against hexModel, a second reading of the hex rules. The low bit of the first
// input byte picks the mode and the remaining bytes are the text. Text mode must return that text
// unchanged; in hex mode the model gathers digits into one string and then joins them in pairs.
std::string hexModel(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c == ' ')
            continue;
        // A line break adds two digits to the same run, so after an odd digit it straddles two
        // bytes: "1" and CR give "10D", padded to 10 DF.
        if (c == '\r')
            digits += "0D";
        else if (c == '\n')
            digits += "0A";
        else if (IsHexChar(c))
            digits += c;
        else
            break;
    }
    if (digits.size() % 2)
        digits += 'F';
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(DigitValue(digits[i]) << 4 | DigitValue(digits[i + 1]));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool txHex = data[0] & 1;
    const std::string_view text = AsText(data + 1, size - 1);
    const std::string bytes = EncodeTxText(text, txHex);
    if (!txHex) {
        Require(bytes == text, "text mode sends the text byte for byte");
        return 0;
    }
    Require(bytes.size() <= text.size(), "never more bytes than characters");
    Require(bytes == hexModel(text), "hex mode: digits in pairs, CR LF as 0D 0A, odd gets F");
    return 0;
}
