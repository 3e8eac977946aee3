// The pane's text model: the CR LF rule, rows at word boundaries, the same rows however the
// text arrived.
#include "core/rxpanelayout.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // Breaks far apart and of both kinds, so a break found early is kept until it is reached.
        {"", "ab\rcd\ref\ngh\r\nij\n\nk", "ab\r\ncd\r\nef\r\ngh\r\nij\r\n\r\nk"},
        {"", "\n\n\rx\r\r\r\n", "\r\n\r\n\r\nx\r\n\r\n\r\n"},
        {"", "0123456789ABCDEF", "0123456789ABCDEF"},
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
        // The last space far back in a long row, and none in the row after it.
        {"ab cdefghijklmnopqrstuvwxyz", 20, {0, 3, 23}},
        {"abcdefghijklmnopqr stuvwxyz0123456789", 20, {0, 19}},
        {"abcdefghij klmnopqrstuvwxyz", 20, {0, 11}},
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
    // Bytes, not characters: pieces of "é", "時" and a combining mark fall apart across appends
    // and edits, and stray ones stand alone.
    static const char kAlphabet[] = "abc  \r\n\rxyz0123456789ABCDEF\xC3\xA9\xE6\x99\x82\xCC\x81";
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
            // Edits start and end at caret stops, as the pane makes them.
            from = built.stopAtOrBefore(from);
            to = std::max(from, built.stopAtOrBefore(to));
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

struct Utf8Case {
    const char *name;
    std::string text;
    int columns;
    std::vector<std::size_t> rowStarts;
    std::vector<std::size_t> stops; // every caret stop, in order
};

// UTF-8 text as the locale's stamps and the user's typing bring it: rows in cells, the caret
// over whole characters, the bytes all counted.
TEST(RxPaneLayout, Utf8TextWrapsInCellsAndTheCaretStopsBetweenWholeCharacters) {
    const std::vector<Utf8Case> cases = {
        {"ASCII", "abcdef", 4, {0, 4}, {0, 1, 2, 3, 4, 5, 6}},
        {"2-byte", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, {0, 8}, {0, 2, 4, 6, 8, 10}},
        {"3-byte",
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC",
         4,
         {0, 12},
         {0, 3, 6, 9, 12, 15}},
        {"4-byte, wide",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         4,
         {0, 8},
         {0, 4, 8, 12}},
        // two cells each: a third does not fit in five, and no row splits a character
        {"CJK", "\xE6\x99\x82\xE6\x99\x82\xE6\x99\x82", 5, {0, 6}, {0, 3, 6, 9}},
        {"CJK in one column", "\xE6\x99\x82\xE6\x99\x82", 1, {0, 3}, {0, 3, 6}},
        {"combining mark", "e\xCC\x81x", 2, {0}, {0, 3, 4}},
        {"mark after a full row", "abe\xCC\x81", 3, {0}, {0, 1, 2, 5}},
        // the wide character overfills the one cell, and its mark still stays with it
        {"mark after a wide character in one column",
         "\xE6\x99\x82\xCC\x81x",
         1,
         {0, 5},
         {0, 5, 6}},
        {"mark on the space at a wrap",
         "ab \xCC\x81"
         "cd",
         2,
         {0, 5},
         {0, 1, 2, 5, 6, 7}},
        {"invalid byte",
         "a\xFF"
         "b",
         2,
         {0, 2},
         {0, 1, 2, 3}},
        {"sequence cut at the end", "ab\xE6\x99", 4, {0}, {0, 1, 2, 3, 4}},
        {"stamp",
         "15\xE6\x99\x82"
         "04\xE5\x88\x86\r\nx",
         5,
         {0, 6, 12},
         {0, 1, 2, 5, 6, 7, 10, 12, 13}},
        {"word wrap", "\xC3\xA9t\xC3\xA9 caf\xC3\xA9", 5, {0, 6}, {0, 2, 3, 5, 6, 7, 8, 9, 11}},
    };
    for (const Utf8Case &c : cases) {
        RxPaneLayout layout;
        layout.setColumns(c.columns);
        layout.assign(c.text);
        EXPECT_EQ(layout.text().size(), c.text.size()) << c.name;
        EXPECT_EQ(rowStarts(layout), c.rowStarts) << c.name;
        std::vector<std::size_t> forward{0};
        while (forward.back() < layout.text().size())
            forward.push_back(layout.nextStop(forward.back()));
        EXPECT_EQ(forward, c.stops) << c.name << ", stepping right";
        std::vector<std::size_t> backward{layout.text().size()};
        while (backward.back() > 0)
            backward.push_back(layout.previousStop(backward.back()));
        EXPECT_EQ(std::vector<std::size_t>(backward.rbegin(), backward.rend()), c.stops)
            << c.name << ", stepping left";
        for (std::size_t pos = 0; pos <= layout.text().size(); ++pos) {
            const std::size_t snapped = layout.stopAtOrBefore(pos);
            EXPECT_TRUE(std::find(c.stops.begin(), c.stops.end(), snapped) != c.stops.end() &&
                        snapped <= pos)
                << c.name << ": " << pos << " snapped to " << snapped;
        }
    }
}

TEST(RxPaneLayout, ColumnsCountCellsAndAHitGoesToTheNearestStop) {
    RxPaneLayout layout;
    layout.setColumns(20);
    layout.assign("a\xE6\x99\x82"
                  "e\xCC\x81"
                  "b"); // a, a wide character, e with a mark, b
    EXPECT_EQ(layout.columnOf(0, 1), 1);
    EXPECT_EQ(layout.columnOf(0, 4), 3);
    EXPECT_EQ(layout.columnOf(0, 7), 4);
    EXPECT_EQ(layout.columnOf(0, 8), 5);
    const struct {
        double column;
        std::size_t pos;
    } hits[] = {{-3, 0},  {0.4, 0}, {0.6, 1}, {1.9, 1}, {2.1, 4},
                {3.4, 4}, {3.6, 7}, {4.6, 8}, {99, 8}};
    for (const auto &hit : hits)
        EXPECT_EQ(layout.positionAtColumn(0, hit.column), hit.pos) << hit.column;
}

TEST(RxPaneLayout, CharacterOffsetsCountUtf16UnitsAndOneMarkPerBadByte) {
    RxPaneLayout layout;
    layout.assign("a\xF0\x9F\x98\x80\xE6\x99\x82\xFF\r\nb");
    const struct {
        std::size_t pos;
        std::size_t offset;
    } cases[] = {{0, 0}, {1, 1}, {5, 3}, {8, 4}, {9, 5}, {11, 7}, {12, 8}};
    for (const auto &c : cases) {
        EXPECT_EQ(layout.characterOffset(c.pos), c.offset) << c.pos;
        EXPECT_EQ(layout.positionOfCharacter(c.offset), c.pos) << c.offset;
    }
    EXPECT_EQ(layout.positionOfCharacter(2), 1u) << "inside a surrogate pair: its start";
}

TEST(RxPaneLayout, ADoubleByteCodePageKeepsItsPairsWhole) {
    std::array<char32_t, 256> singles{};
    for (std::size_t b = 0; b < 0x80; ++b)
        singles[b] = static_cast<char32_t>(b);
    for (std::size_t b = 0x80; b < 0x100; ++b)
        singles[b] = kNotAChar;
    singles[0x83] = kLeadByte;
    std::vector<char32_t> pairs(256 * 256, kNotAChar);
    pairs[0x835C] = U'\u30BD'; // its second byte is the ASCII "\\"
    RxPaneLayout layout;
    layout.setEncoding(PaneEncoding::doubleByte(singles, pairs));
    layout.setColumns(3);
    layout.assign("\x83\x5C\x83\x5C"
                  "a");
    EXPECT_EQ(rowStarts(layout), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(layout.stopAtOrBefore(1), 0u);
    EXPECT_EQ(layout.stopAtOrBefore(3), 2u);
    EXPECT_EQ(layout.nextStop(0), 2u);
    EXPECT_EQ(layout.previousStop(4), 2u);
    EXPECT_EQ(layout.columnOf(1, 5), 3);
    EXPECT_EQ(layout.positionAtColumn(1, 0.8), 2u) << "a hit in a pair's left half";
}

TEST(RxPaneLayout, AnAppendThatCompletesACutCharacterRewrapsIt) {
    RxPaneLayout built;
    built.setColumns(3);
    built.append("ab\xE6");
    built.append("\x99\x82"
                 "cd");
    RxPaneLayout fresh;
    fresh.setColumns(3);
    fresh.assign("ab\xE6\x99\x82"
                 "cd");
    EXPECT_EQ(rowStarts(built), rowStarts(fresh));
    EXPECT_EQ(rowStarts(fresh), (std::vector<std::size_t>{0, 2, 6}));
}

// A code page of the Shift_JIS kind: wide pairs, one whose second byte is the ASCII "\\", a
// narrow one, as its Cyrillic letters are, and one of no width, which a row may take in at its
// edge once the pair is whole.
PaneEncoding shiftJisLike() {
    std::array<char32_t, 256> singles{};
    for (std::size_t b = 0; b < singles.size(); ++b)
        singles[b] = b < 0x80 ? static_cast<char32_t>(b) : kNotAChar;
    singles[0x82] = singles[0x83] = singles[0x84] = kLeadByte;
    std::vector<char32_t> pairs(256 * 256, kNotAChar);
    pairs[0x82A0] = U'\u3042';
    pairs[0x835C] = U'\u30BD';
    pairs[0x8440] = U'\u0410';
    pairs[0x8441] = U'\u200B';
    return PaneEncoding::doubleByte(singles, pairs);
}

TEST(RxPaneLayout, TheIssuesBytesCutInTwoGiveOneRow) {
    // " ", two bad bytes and U+059E, a mark of no width: three cells. The first append ends in
    // the mark's first byte, a bad byte of one cell that pushes the row over.
    RxPaneLayout built;
    built.setColumns(3);
    built.append(" \x9E\xFD\xD6");
    built.append("\x9E");
    EXPECT_EQ(rowStarts(built), (std::vector<std::size_t>{0}));
}

// Every multi-byte character of each encoding, cut at every byte by the boundary of two appends
// or arriving a byte at a time, must be laid out as if it had come whole: at a row's end, in its
// middle, behind a space that hangs over the edge, behind bad bytes that fill a row, beside a wide
// character and ahead of a combining mark, in one to six columns.
TEST(RxPaneLayout, ACharacterCutBetweenAppendsIsLaidOutAsIfItCameWhole) {
    struct Sequence {
        const char *name;
        std::string bytes;
    };
    const struct {
        const char *name;
        PaneEncoding encoding;
        std::vector<Sequence> sequences;
    } encodings[] = {
        {"UTF-8",
         PaneEncoding::utf8(),
         {
             {"2-byte", "\xC3\xA9"},
             {"2-byte mark", "\xD6\x9E"},
             {"3-byte", "\xE2\x82\xAC"},
             {"3-byte wide", "\xE6\x99\x82"},
             {"3-byte mark", "\xE2\x83\x9D"},
             {"4-byte", "\xF0\x90\x8D\x88"},
             {"4-byte wide", "\xF0\x9F\x98\x80"},
             {"4-byte mark", "\xF0\x9D\x85\xA7"},
             {"cut short for good", "\xE6\x99Z"},
         }},
        {"double-byte",
         shiftJisLike(),
         {
             {"wide pair", "\x82\xA0"},
             {"pair ending in a backslash", "\x83\x5C"},
             {"narrow pair", "\x84\x40"},
             {"pair of no width", "\x84\x41"},
             {"lead byte with no pair", "\x82Z"},
         }},
    };
    const struct {
        std::string before;
        std::string after;
    } contexts[] = {
        {"", ""},
        {"a", "b"},
        {"abc", "d"},
        {"abc ", "d"},
        {" \x9E\xFD", ""},
        {"\xE6\x99\x82", "x"},
        {"ab", "\xCC\x81 c"},
    };
    for (const auto &e : encodings) {
        for (const Sequence &s : e.sequences) {
            for (const auto &c : contexts) {
                for (int columns = 1; columns <= 6; ++columns) {
                    const std::string text = c.before + s.bytes + c.after;
                    RxPaneLayout fresh;
                    fresh.setEncoding(e.encoding);
                    fresh.setColumns(columns);
                    fresh.assign(text);
                    const auto where = [&](const std::string &how) {
                        return std::string(e.name) + " " + s.name + " in " +
                               testing::PrintToString(text) + ", " + std::to_string(columns) +
                               " columns, " + how;
                    };
                    // No row opens with a mark that belongs to the character before it.
                    for (std::size_t row = 1; row < fresh.rowCount(); ++row)
                        EXPECT_EQ(fresh.stopAtOrBefore(fresh.rowStart(row)), fresh.rowStart(row))
                            << where("row " + std::to_string(row));
                    for (std::size_t cut = 1; cut < s.bytes.size(); ++cut) {
                        RxPaneLayout built;
                        built.setEncoding(e.encoding);
                        built.setColumns(columns);
                        built.append(c.before + s.bytes.substr(0, cut));
                        built.append(s.bytes.substr(cut) + c.after);
                        ASSERT_EQ(built.text(), text);
                        EXPECT_EQ(rowStarts(built), rowStarts(fresh))
                            << where("cut after byte " + std::to_string(cut));
                    }
                    RxPaneLayout bytewise;
                    bytewise.setEncoding(e.encoding);
                    bytewise.setColumns(columns);
                    for (const char byte : text)
                        bytewise.append(std::string(1, byte));
                    EXPECT_EQ(rowStarts(bytewise), rowStarts(fresh)) << where("a byte at a time");
                }
            }
        }
    }
}

} // namespace
