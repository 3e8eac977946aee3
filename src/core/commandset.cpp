// The commands file: writing and strict reading.
#include "core/commandset.h"

#include "core/lineescape.h"
#include "core/txencode.h"

#include <array>
#include <optional>
#include <utility>

namespace {

constexpr std::array<std::string_view, 4> kEndingNames = {"none", "CR", "LF", "CR LF"};
// LineEnding::CrLf has the value 3, which picks "CR LF" above and "\r\n" here.
constexpr std::array<std::string_view, 4> kEndingBytes = {"", "\r", "\n", "\r\n"};
constexpr std::string_view kHeader = "# kestrum commands: [command] blocks of name=, text= or "
                                     "hex=, ending= (none, CR, LF, CR LF)\r\n";

// The match is exact, letter case included: "cr" gives nullopt.
std::optional<LineEnding> endingNamed(std::string_view name) {
    for (std::size_t i = 0; i < kEndingNames.size(); ++i)
        if (kEndingNames[i] == name)
            return static_cast<LineEnding>(i);
    return std::nullopt;
}

std::string lineError(std::size_t line, const std::string &what) {
    return "Commands file line " + std::to_string(line) + ": " + what;
}

// A block is taken only once it has its name and its payload.
struct Block {
    SavedCommand command;
    // The flags are kept apart from the values, so that an empty value, as in "name=", still
    // counts as given.
    bool open = false, named = false, filled = false, ended = false;
    // The line of the block's header, which an error about an incomplete block names.
    std::size_t line = 0;
};

} // namespace

std::string_view LineEndingName(LineEnding ending) {
    return kEndingNames[static_cast<std::size_t>(ending)];
}

std::string CommandBytes(const SavedCommand &command) {
    return EncodeTxText(command.payload, command.hex) +
           std::string(kEndingBytes[static_cast<std::size_t>(command.ending)]);
}

std::string WriteCommandSet(const std::vector<SavedCommand> &commands) {
    std::string text(kHeader);
    for (const SavedCommand &c : commands) {
        text += "\r\n[command]\r\nname=" + EscapeLine(c.name) + "\r\n";
        text += (c.hex ? "hex=" : "text=") + EscapeLine(c.payload) + "\r\n";
        text += "ending=" + std::string(LineEndingName(c.ending)) + "\r\n";
    }
    return text;
}

CommandSetParse ParseCommandSet(std::string_view text) {
    CommandSetParse result;
    Block block;
    // With no block open there is nothing to check, so the first header passes, and so does a text
    // without commands.
    const auto close = [&result, &block]() {
        if (!block.open)
            return true;
        if (!block.named || !block.filled) {
            result.error = lineError(block.line, "a command without its name or its text");
            return false;
        }
        result.commands.push_back(block.command);
        // Clears the flags too; otherwise the next block's name would count as given twice.
        block = Block();
        return true;
    };
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        ++lineNumber;
        // Skipped lines are counted already, so the line numbers in errors stay those of the file.
        if (line.empty() || line.front() == '#')
            continue;
        if (line == "[command]") {
            if (!close())
                break;
            block.open = true;
            block.line = lineNumber;
            continue;
        }
        // Only the first '=' divides the line: "text=A=B" has the key "text" and the value "A=B".
        const std::size_t equals = line.find('=');
        if (!block.open || equals == std::string_view::npos) {
            result.error = lineError(lineNumber, "expected [command] or key=value");
            break;
        }
        const std::string_view key = line.substr(0, equals);
        const std::optional<std::string> value = UnescapeLine(line.substr(equals + 1));
        if (!value) {
            result.error = lineError(lineNumber, "a backslash that starts no escape");
            break;
        }
        bool twice = false;
        if (key == "name") {
            // The exchange returns the old flag: false for the first name of a block, true for a
            // second.
            twice = std::exchange(block.named, true);
            block.command.name = *value;
        } else if (key == "text" || key == "hex") {
            // Both keys share one flag, so a block with a text and a hex payload is refused as
            // well.
            twice = std::exchange(block.filled, true);
            block.command.hex = key == "hex";
            block.command.payload = *value;
        } else if (key == "ending") {
            const std::optional<LineEnding> ending = endingNamed(*value);
            if (!ending) {
                result.error = lineError(lineNumber, "ending \"" + *value +
                                                         "\" is none of none, CR, LF, CR LF");
                break;
            }
            twice = std::exchange(block.ended, true);
            block.command.ending = *ending;
        } else {
            result.error = lineError(lineNumber, "unknown key \"" + std::string(key) + "\"");
            break;
        }
        if (twice) {
            // Appended, not "\"" + std::string(key): g++ 12 at -O2 warns falsely (-Wrestrict)
            // there.
            result.error =
                lineError(lineNumber, std::string("\"").append(key).append("\" given twice"));
            break;
        }
    }
    // No header follows the last block, so it is closed here. After an error it must not be, since
    // a half-read block would overwrite the first message.
    if (result.error.empty())
        close();
    // Comes after the last close, which can itself set the error.
    if (!result.error.empty())
        result.commands.clear();
    return result;
}
