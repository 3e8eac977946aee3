// One byte string as one line of a text file and back: the commands file and the transmit
// history hold bytes that may contain line breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Backslash as \\, CR as \r, LF as \n, tab as \t, any other control byte or DEL as \xHH;
// every other byte as itself.
[[nodiscard]] std::string EscapeLine(std::string_view bytes);
// The reverse; nullopt for a backslash that starts none of those.
[[nodiscard]] std::optional<std::string> UnescapeLine(std::string_view line);

// Takes the next line off the front of text: up to its LF, without a CR before it. The files
// are written with CR LF but may come back edited with LF alone.
[[nodiscard]] std::string_view TakeLine(std::string_view &text);
