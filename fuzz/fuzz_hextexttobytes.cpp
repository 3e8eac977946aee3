// HexTextToBytes: digit pairs become bytes, at most half the digits, empty on rejection.
#include "check.h"
#include "core/icaldata.h"

#include <string>

// Works out from the input whether HexTextToBytes has to accept it and which digits count, then
// compares verdict and bytes. Blanks are left out of digits, so a pair may span them: "A B" is the
// byte AB.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    bool valid = !text.empty();
    std::string digits;
    for (char c : text) {
        if (IsHexChar(c))
            digits += c;
        else if (c != ' ' && c != '\r' && c != '\n')
            valid = false;
    }
    // Filled beforehand, so a rejection has to clear the output and an acceptance has to replace
    // it.
    std::string bytes = "left over from before";
    const bool accepted = HexTextToBytes(text, bytes);
    Require(accepted == valid, "accepted exactly when only hex digits and blanks");
    if (!accepted) {
        Require(bytes.empty(), "no bytes when rejected");
        return 0;
    }
    // "ABC" gives the single byte AB.
    Require(bytes.size() == digits.size() / 2, "one byte per digit pair, a last odd one dropped");
    for (std::size_t i = 0; i < bytes.size(); ++i)
        Require(static_cast<unsigned char>(bytes[i]) ==
                    (DigitValue(digits[2 * i]) << 4 | DigitValue(digits[2 * i + 1])),
                "each byte from its pair, high digit first");
    return 0;
}
