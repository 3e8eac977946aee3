// HexTextToCardinal: accepts exactly hex digits and blanks, keeps the last eight digits.
#include "check.h"
#include "core/icaldata.h"

#include <cstdint>

// Computes the expected verdict and value in one pass over the text, then compares
// HexTextToCardinal with both. Text of blanks alone is valid and gives 0.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    bool valid = !text.empty();
    std::uint32_t expected = 0;
    for (char c : text) {
        // The 32-bit shift pushes the oldest digit out: "123456789" ends as 0x23456789.
        if (IsHexChar(c))
            expected = (expected << 4) | DigitValue(c);
        else if (c != ' ' && c != '\r' && c != '\n')
            valid = false;
    }
    // A recognisable start value shows whether a rejected call wrote to the output.
    constexpr std::uint32_t kUntouched = 0xDEADBEEF;
    std::uint32_t value = kUntouched;
    const bool accepted = HexTextToCardinal(text, value);
    Require(accepted == valid, "accepted exactly when only hex digits and blanks");
    Require(accepted ? value == expected : value == kUntouched,
            "the last eight digits, or the output left alone");
    return 0;
}
