// SafeStrToInt: 0 for anything but a signed run of at most ten digits; only range errors escape.
#include "core/exception.h"
#include "core/icaldata.h"
#include "strtoint_model.h"

// Sorts the text into plain, an optional sign and one to ten decimal digits, or not, and checks
// SafeStrToInt accordingly. StrToIntModel supplies the number and tells whether it fits.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-'))
        digits.remove_prefix(1);
    // Ten digits can still be out of range: "4000000000" is plain and must throw, while eleven
    // digits must give 0.
    bool plain = !digits.empty() && digits.size() <= 10;
    for (char c : digits)
        plain = plain && c >= '0' && c <= '9';
    const std::optional<std::int32_t> converted = StrToIntModel(text);
    try {
        const std::int32_t value = SafeStrToInt(text);
        // The model also reads hex, so "$10" is 16 there but must be 0 here.
        Require(plain ? converted && *converted == value : value == 0,
                "the number, or 0 for text it does not take");
    } catch (const EConvertError &) {
        Require(plain && !converted, "an error only for ten digits out of range");
    }
    return 0;
}
