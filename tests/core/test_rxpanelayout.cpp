// The pane's text model: the CR LF rule, rows at word boundaries, the same rows however the
// text arrived.
#include "rxpanelayout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

TEST(AppendWithCrLf, LoneCrAndLoneLfBecomeCrLf) {
    const struct {
        std::string out;
        std::string piece;
        std::string expected;
    } cases[] = {
        {"", "a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd"},
        {"", "\n\r", "\r\n\r\n"},
        {"", "\r\r\n", "\r\n\r\n"},
        {"x", "\r", "x\r\n"}, // a CR at the end of a piece is complete on its own
        {"x\r\n", "\n", "x\r\n\r\n"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        std::string out = c.out;
        appendWithCrLf(out, c.piece);
        EXPECT_EQ(out, c.expected) << testing::PrintToString(c.piece);
    }
}

std::vector<std::size_t> rowStarts(const RxPaneLayout &layout) {
    std::vector<std::size_t> starts;
    for (std::size_t row = 0; row < layout.rowCount(); ++row)
        starts.push_back(layout.rowStart(row));
    return starts;
}

TEST(RxPaneLayout, RowsBreakAfterSpacesAndAtLineBreaks) {
    struct Case {
        std::string text;
        int columns;
        std::vector<std::size_t> starts;
    };
    const std::vector<Case> cases = {
        {"", 5, {0}},
        {"abc def ghi", 5, {0, 4, 8}},
        {"abcde fgh", 5, {0, 6}},       // the space after a full row hangs over the edge
        {"abcdefghijk", 5, {0, 5, 10}}, // a word longer than a row is cut
        {"ab\r\ncd", 5, {0, 4}},
        {"ab\r\n", 5, {0, 4}}, // the caret after a final break has a row of its own
        {"\r\n\r\n", 5, {0, 2, 4}},
        {"abcde ", 5, {0}},
        {"41 42 43 44 ", 8, {0, 9}},
        {"41 42 43 44 ", 7, {0, 6}},
        {"abc", 0, {0, 1, 2}}, // never fewer than one cell
    };
    for (const Case &c : cases) {
        RxPaneLayout layout;
        layout.setColumns(c.columns);
        layout.assign(c.text);
        EXPECT_EQ(rowStarts(layout), c.starts)
            << testing::PrintToString(c.text) << " in " << c.columns << " columns";
    }
}

TEST(RxPaneLayout, RowEndsStopBeforeTheLineBreak) {
    RxPaneLayout layout;
    layout.setColumns(4);
    layout.assign("ab\r\ncdefg");
    ASSERT_EQ(layout.rowCount(), 3u);
    EXPECT_EQ(layout.rowEnd(0), 2u);
    EXPECT_TRUE(layout.rowEndsLine(0));
    EXPECT_EQ(layout.rowEnd(1), 8u);
    EXPECT_FALSE(layout.rowEndsLine(1));
    EXPECT_EQ(layout.rowEnd(2), 9u);
    EXPECT_EQ(layout.rowAt(2), 0u);
    EXPECT_EQ(layout.rowAt(4), 1u);
    EXPECT_EQ(layout.rowAt(8), 2u); // a position at a wrap belongs to the lower row
}

std::string randomText(std::mt19937 &random, std::size_t size) {
    static const char kAlphabet[] = "abc  \r\n\rxyz0123456789ABCDEF";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
        text += kAlphabet[pick(random)];
    return text;
}

// The incremental wrap of appends and edits must give the rows a fresh wrap gives.
TEST(RxPaneLayout, AppendsAndEditsGiveTheRowsOfAFreshWrap) {
    std::mt19937 random(20240501);
    for (int round = 0; round < 200; ++round) {
        const int columns = std::uniform_int_distribution<int>(1, 12)(random);
        RxPaneLayout built;
        built.setColumns(columns);
        for (int i = 0; i < 10; ++i)
            built.append(
                randomText(random, std::uniform_int_distribution<std::size_t>(0, 9)(random)));
        for (int i = 0; i < 5; ++i) {
            const std::string &text = built.text();
            std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
            std::size_t to = std::uniform_int_distribution<std::size_t>(from, text.size())(random);
            // Edits start and end at caret positions, never inside a CR LF pair.
            if (from > 0 && from < text.size() && text[from - 1] == '\r')
                --from;
            if (to > 0 && to < text.size() && text[to - 1] == '\r')
                ++to;
            built.replace(from, to, randomText(random, 3));
        }
        RxPaneLayout fresh;
        fresh.setColumns(columns);
        fresh.assign(built.text());
        ASSERT_EQ(fresh.text(), built.text());
        ASSERT_EQ(rowStarts(built), rowStarts(fresh))
            << testing::PrintToString(built.text()) << " in " << columns << " columns";
    }
}

} // namespace
