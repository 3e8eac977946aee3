// Saved commands and the plain-text file that holds them, for a team to share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class LineEnding { None, Cr, Lf, CrLf };

struct SavedCommand {
    std::string name;
    bool hex = false;    // the payload is hex digits, read as the transmit pane's hex is
    std::string payload; // the text as typed, in the locale's encoding
    LineEnding ending = LineEnding::None;
    friend bool operator==(const SavedCommand &, const SavedCommand &) = default;
};

// "none", "CR", "LF", "CR LF": as the file and the window write them.
[[nodiscard]] std::string_view LineEndingName(LineEnding ending);

// The bytes the command sends: the payload encoded as Tx encodes, then the line ending.
[[nodiscard]] std::string CommandBytes(const SavedCommand &command);

// One block per command:
//   [command]
//   name=Reset GPS
//   text=AT+RESET       (or hex=0D 0A 24)
//   ending=CR LF
// with the values escaped as EscapeLine does, and # comment lines.
[[nodiscard]] std::string WriteCommandSet(const std::vector<SavedCommand> &commands);

struct CommandSetParse {
    std::vector<SavedCommand> commands;
    std::string error; // empty: the whole file was read
};
// Stops at the first fault, naming its line; nothing of a faulty file is taken.
[[nodiscard]] CommandSetParse ParseCommandSet(std::string_view text);
