// Parsing of decimal and hex text typed by the user or read from the settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

[[nodiscard]] int HexDigitValue(char c);

// "0" to "9", "A" to "F" or "a" to "f".
[[nodiscard]] bool IsHexDigit(char c);

// Blanks (space, CR, LF) are skipped; any other non-hex character rejects the text.
// value is written only when the text is accepted; it keeps the last eight digits.
[[nodiscard]] bool HexTextToCardinal(std::string_view text, std::uint32_t &value);

// bytes is emptied first in every case; a last unpaired digit is dropped.
[[nodiscard]] bool HexTextToBytes(std::string_view text, std::string &bytes);

[[nodiscard]] bool IsDigitText(std::string_view text);

// 0 for text it rejects; lets EConvertError through for ten digits out of range.
[[nodiscard]] std::int32_t SafeStrToInt(std::string_view text);

// Throws EConvertError("'<text>' is not a valid integer value").
[[nodiscard]] std::int32_t StrToInt(std::string_view text);
