// The short form of the line settings, as stored per port, and its reading back.
#include "port/linesettings.h"

#include <gtest/gtest.h>

TEST(LineTextTest, EachSettingReadsBackFromItsShortForm) {
    // FlowControl::None-style defaults show in the first case, where an empty LineSettings gives
    // "9600 8N1" with no third part. 4294967295 is the largest 32-bit unsigned rate.
    const std::pair<LineSettings, const char *> cases[] = {
        {{}, "9600 8N1"},
        {{74880, 7, Parity::Even, StopBits::Two}, "74880 7E2"},
        {{4000000, 5, Parity::Mark, StopBits::One, FlowControl::RtsCts}, "4000000 5M1 RTS/CTS"},
        {{300, 6, Parity::Space, StopBits::Two, FlowControl::XonXoff}, "300 6S2 XON/XOFF"},
        {{4294967295u, 8, Parity::Odd}, "4294967295 8O1"},
    };
    for (const auto &[line, text] : cases) {
        EXPECT_EQ(DescribeLine(line), text);
        EXPECT_EQ(ParseLine(text), line) << text;
    }
}

TEST(LineTextTest, DamagedTextGivesNothing) {
    // Each text is a near miss: 4294967296 is one past the largest rate, "96OO" has letters for
    // zeros, and a doubled or leading space or a small "n" is refused as well.
    for (const char *text : {"", "9600", "9600 ", "0 8N1", "4294967296 8N1", "-9600 8N1",
                             "9600 9N1", "9600 4N1", "9600 8X1", "9600 8N3", "9600 8N1 RTS",
                             "9600 8N1  RTS/CTS", "96OO 8N1", " 9600 8N1", "9600 8n1"}) {
        EXPECT_FALSE(ParseLine(text)) << text;
    }
}
