// Saved commands: their bytes, and the commands file written and read back.
#include "core/commandset.h"
#include "core/lineescape.h"

#include <gtest/gtest.h>

namespace {

// In hex mode the text is digits: "ABC" gives AB, and the lone C is filled up with F to CF. The
// ending is appended in either mode, so an empty text with Lf still sends one byte.
TEST(CommandSet, BytesAreTheTxEncodingAndTheEnding) {
    EXPECT_EQ(CommandBytes({"a", false, "AT+GPS=1", LineEnding::CrLf}), "AT+GPS=1\r\n");
    EXPECT_EQ(CommandBytes({"b", true, "0D 0A 24", LineEnding::None}), "\r\n$");
    EXPECT_EQ(CommandBytes({"c", true, "ABC", LineEnding::Cr}), "\xAB\xCF\r"); // padded as Tx pads
    EXPECT_EQ(CommandBytes({"d", false, "", LineEnding::Lf}), "\n");
}

TEST(CommandSet, RoundTripsThroughItsFile) {
    // The rows hold what could be mistaken for file syntax: an equals sign and brackets in a name,
    // blanks at both ends, a backslash, line breaks and a control byte in a text, and a text that
    // starts like a comment.
    const std::vector<SavedCommand> set = {
        {"Reset GPS", false, "AT+RESET", LineEnding::CrLf},
        {"Frame = [x]", true, "40 40 00 05", LineEnding::None},
        {" spaced \\ name ", false, "line one\r\nline two\tend\x01", LineEnding::Lf},
        {"caf\xC3\xA9", false, "#not a comment", LineEnding::Cr},
    };
    const std::string text = WriteCommandSet(set);
    // Fixes the written layout too, which a round trip alone would not do, since writer and parser
    // could change together.
    EXPECT_NE(text.find("[command]\r\nname=Reset GPS\r\ntext=AT+RESET\r\nending=CR LF\r\n"),
              std::string::npos);
    const CommandSetParse parsed = ParseCommandSet(text);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.commands, set);
}

TEST(CommandSet, AHandWrittenFileReads) {
    // Hand-written files may end lines with a bare LF, hold comments and empty lines, leave out
    // the ending, which then reads as None, and put hex before name.
    const CommandSetParse parsed = ParseCommandSet("# team set\n\n[command]\nname=Version\n"
                                                   "text=AT+VER\n[command]\nhex=0D0A\nname=Wake\n");
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.commands,
              (std::vector<SavedCommand>{{"Version", false, "AT+VER", LineEnding::None},
                                         {"Wake", true, "0D0A", LineEnding::None}}));
}

// A missing name or text is noticed at the next [command] or at the end of the file, yet reported
// at the line that opened the incomplete command; the other errors give the line they stand on.
TEST(CommandSet, AFaultyFileIsRefusedWholeWithItsLine) {
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"name=x\n", "Commands file line 1: expected [command] or key=value"},
        {"[command]\nname=x\ntext=y\nending=CRLF\n",
         "Commands file line 4: ending \"CRLF\" is none of none, CR, LF, CR LF"},
        {"[command]\nname=x\n[command]\nname=y\ntext=z\n",
         "Commands file line 1: a command without its name or its text"},
        {"[command]\nname=x\n", "Commands file line 1: a command without its name or its text"},
        {"[command]\nname=x\ntext=a\\qb\n",
         "Commands file line 3: a backslash that starts no escape"},
        {"[command]\nname=x\ntext=a\nhex=0D\n", "Commands file line 4: \"hex\" given twice"},
        {"[command]\nname=x\nlabel=y\n", "Commands file line 3: unknown key \"label\""},
        {"[command]\nname=x\ntext=y\nrubbish\n",
         "Commands file line 4: expected [command] or key=value"},
    };
    for (const auto &c : cases) {
        const CommandSetParse parsed = ParseCommandSet(c.text);
        EXPECT_EQ(parsed.error, c.error) << c.text;
        // In the last row a complete command comes before the bad line, and even that one must not
        // be returned.
        EXPECT_TRUE(parsed.commands.empty()) << c.text;
    }
}

TEST(LineEscape, EveryByteRoundTripsAndStaysOnOneLine) {
    std::string all;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string line = EscapeLine(all);
    // The file keeps one value per line, so an unescaped CR or LF would split a value in two.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(UnescapeLine(line), all);
    // A lone backslash, a hex escape with one digit, one with a wrong digit and an unknown letter
    // must all fail instead of being taken literally.
    for (const char *bad : {"\\", "\\x4", "\\xG0", "\\a"})
        EXPECT_FALSE(UnescapeLine(bad)) << bad;
}

} // namespace
