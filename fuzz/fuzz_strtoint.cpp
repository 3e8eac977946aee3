// StrToInt: the value of the model, or EConvertError with the whole text in its message.
#include "core/exception.h"
#include "core/icaldata.h"
#include "strtoint_model.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const std::optional<std::int32_t> expected = StrToIntModel(text);
    try {
        const std::int32_t value = StrToInt(text);
        Require(expected && *expected == value, "the value the text spells");
    } catch (const EConvertError &e) {
        Require(!expected, "an error only for text that is no integer");
        // what() is a C string, so a zero byte in the text ends what can be compared.
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        Require(e.what() == message.substr(0, message.find('\0')),
                "the message quotes the whole text");
    }
    return 0;
}
