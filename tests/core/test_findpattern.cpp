// Finding text and hex bytes in the pane's bytes, and stepping between matches.
#include "core/findpattern.h"

#include <gtest/gtest.h>

namespace {

TEST(FindPattern, HexBytesParse) {
    const struct {
        const char *text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"0D 0A 24", std::string("\r\n$")},
        {"0d0a24", std::string("\r\n$")},
        {"  D\tA 24 ", std::string("\r\n$")},
        {"FF 00", std::string("\xFF\0", 2)},
        {"0D0", std::nullopt}, // an odd run of digits is not a byte string
        {"0G", std::nullopt},
        {"$", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseHexBytes(c.text), c.bytes) << c.text;
}

TEST(FindPattern, TextMatchesInOrderWithoutOverlapAndFoldsAsciiCaseOnly) {
    EXPECT_EQ(FindText("$GPGGA,$gpgga", "$GPGGA", true), (std::vector<FindMatch>{{0, 6}}));
    EXPECT_EQ(FindText("$GPGGA,$gpgga", "$GpGgA", false), (std::vector<FindMatch>{{0, 6}, {7, 6}}));
    EXPECT_EQ(FindText("aaaa", "aa", true), (std::vector<FindMatch>{{0, 2}, {2, 2}}));
    // "\xC3\xA9" (é) and "\xC3\x89" (É) are not folded: the bytes may be in any encoding.
    EXPECT_TRUE(FindText("caf\xC3\xA9", "CAF\xC3\x89", false).empty());
    EXPECT_TRUE(FindText("abc", "", false).empty());
}

TEST(FindPattern, HexFindsTheBytesAndTheirHexRendering) {
    // Received as text (plain or text-with-hex), then again in the hex rendering.
    const std::string pane = "OK\r\n$GP\r\n========\r\n4F 4B 0D 0A 24 47 ";
    EXPECT_EQ(FindHexBytes(pane, "\r\n$"), (std::vector<FindMatch>{{2, 3}, {25, 8}}));
}

TEST(FindPattern, StepsWrapBothWays) {
    const std::vector<FindMatch> m = {{2, 3}, {10, 3}, {20, 3}};
    const struct {
        std::size_t from;
        bool forward;
        std::size_t index;
        bool wrapped;
    } cases[] = {
        {0, true, 0, false},   {5, true, 1, false},   {13, true, 2, false},  {21, true, 0, true},
        {20, false, 1, false}, {13, false, 1, false}, {12, false, 0, false}, {2, false, 2, true},
    };
    for (const auto &c : cases) {
        const auto step = StepToMatch(m, c.from, c.forward);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->index, c.index) << c.from << (c.forward ? " forward" : " backward");
        EXPECT_EQ(step->wrapped, c.wrapped) << c.from;
    }
    EXPECT_FALSE(StepToMatch({}, 0, true));
}

} // namespace
