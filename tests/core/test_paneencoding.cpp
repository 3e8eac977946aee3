// The panes' encodings: strict UTF-8, a single-byte table, and the cells of each character.
#include "core/paneencoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how pane text is cut into characters, how many cells each takes, and how Unicode text
// turns back into bytes, for UTF-8, a single-byte table and a double-byte code page. Decoding runs
// as a loop: at() is given a position, and the size it reports leads to the next character. The
// tables are built by hand from latin1(), which maps each byte to the code point of equal value,
// so a test overwrites only the entries it is about.
std::array<char32_t, 256> latin1() {
    std::array<char32_t, 256> codes{};
    for (std::size_t b = 0; b < codes.size(); ++b)
        codes[b] = static_cast<char32_t>(b);
    return codes;
}

TEST(PaneEncoding, Utf8SplitsIntoWholeCharactersAndLoneBadBytes) {
    const struct {
        std::string text;
        std::vector<char32_t> codes; // one per character, in order
    } cases[] = {
        {"A~", {U'A', U'~'}},
        {"\xC3\xA9", {U'\u00E9'}},
        {"\xE6\x99\x82", {U'\u6642'}},
        {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"\xFF", {kNotAChar}},
        {"\xC0\x80", {kNotAChar, kNotAChar}},                               // overlong
        {"\xED\xA0\x80", {kNotAChar, kNotAChar, kNotAChar}},                // a surrogate
        {"\xF4\x90\x80\x80", {kNotAChar, kNotAChar, kNotAChar, kNotAChar}}, // past U+10FFFF
        {"\xE6\x99", {kNotAChar, kNotAChar}},                               // cut short at the end
        {"\xE6\x99Z", {kNotAChar, kNotAChar, U'Z'}},
        {"\x80"
         "a",
         {kNotAChar, U'a'}},
    };
    // A rejected sequence must give one kNotAChar per byte, not one per sequence: F4 90 80 80 has
    // the shape of a four-byte character but works out to U+110000, so four are expected.
    const PaneEncoding utf8 = PaneEncoding::utf8();
    for (const auto &c : cases) {
        std::vector<char32_t> codes;
        // The step is the size at() reports, so a size of zero would hang this loop instead of
        // failing the test.
        for (std::size_t pos = 0; pos < c.text.size();) {
            const PaneChar ch = utf8.at(c.text, pos);
            codes.push_back(ch.code);
            pos += ch.size;
        }
        EXPECT_EQ(codes, c.codes) << testing::PrintToString(c.text);
    }
}

TEST(PaneEncoding, CellsOfNarrowWideAndZeroWidthCharacters) {
    const struct {
        char32_t code;
        int cells;
    } cases[] = {
        {U'A', 1},          {U'\t', 1},         {U'\u00AD', 1}, // shown as a hyphen
        {U'\u00E9', 1},     {U'\u0301', 0},     {U'\u200F', 0}, // a mark, the RTL mark
        {U'\u0627', 1},     {U'\u0660', 1},     {U'\u6642', 2},
        {U'\uAC00', 2},     {U'\u1161', 0},     {U'\uFF21', 2}, // Hangul, its vowel, fullwidth A
        {U'\U0001F600', 2}, {U'\U00020000', 2}, {U'\u05C8', 1}, // unassigned: narrow
        {U'\u9FFF', 2},                                         // unassigned ideograph: wide
    };
    for (const auto &c : cases)
        EXPECT_EQ(CharCells(c.code), c.cells) << std::hex << static_cast<unsigned>(c.code);
}

TEST(PaneEncoding, EncodingTurnsWhatItLacksIntoAQuestionMark) {
    const std::u32string text = U"\u00E9\u20AC\U0001F600A";
    EXPECT_EQ(PaneEncoding::utf8().encode(text), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                                                 "A");
    EXPECT_EQ(PaneEncoding::singleByte(latin1()).encode(text), "\xE9??A");
    EXPECT_EQ(PaneEncoding::utf8().encode(std::u32string(1, char32_t(0xD800))), "?");
}

TEST(PaneEncoding, ASingleByteTableGivesEveryByteItsCharacter) {
    std::array<char32_t, 256> codes = latin1();
    codes[0xA4] = U'\u20AC'; // as ISO-8859-15 has it
    codes[0xFF] = kNotAChar;
    const PaneEncoding table = PaneEncoding::singleByte(codes);
    EXPECT_EQ(table.at("\xA4", 0).code, U'\u20AC');
    EXPECT_EQ(table.at("\xFF", 0).code, kNotAChar);
    EXPECT_EQ(table.at("\xFF", 0).cells, 1);
    // Giving 0xA4 to the euro sign leaves U+00A4 without a byte, so it becomes a question mark
    // although latin1() had it.
    EXPECT_EQ(table.encode(U"\u20AC\u00A4"), "\xA4?");
    EXPECT_TRUE(table.bytesAreCells("\xE9\xA4"));
    // Three bytes here fill two cells, so a byte offset cannot serve as a column.
    EXPECT_FALSE(PaneEncoding::utf8().bytesAreCells("a\xC3\xA9"));
}

// A small Shift_JIS-like code page: 0x83 opens pairs, one of whose second bytes is "\\".
PaneEncoding doubleByteSample() {
    std::array<char32_t, 256> singles = latin1();
    for (std::size_t b = 0x80; b < 0x100; ++b)
        singles[b] = kNotAChar;
    singles[0xB1] = U'\uFF71'; // a halfwidth katakana, one cell
    singles[0x83] = kLeadByte;
    // The index is the first byte times 256 plus the second: the pair 83 40 sits at 0x8340.
    std::vector<char32_t> pairs(256 * 256, kNotAChar);
    pairs[0x8340] = U'\u30A1';
    pairs[0x835C] = U'\u30BD';
    return PaneEncoding::doubleByte(singles, pairs);
}

TEST(PaneEncoding, ADoubleByteCodePageReadsPairsAndLoneBytes) {
    const PaneEncoding sjis = doubleByteSample();
    // The literal is split before the "a" because \x5Ca would be read as one longer hex escape.
    const std::string text = "\x83\x5C"
                             "a\xB1\x83\x41\x83";
    std::vector<std::pair<char32_t, int>> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        const PaneChar c = sjis.at(text, pos);
        chars.emplace_back(c.code, c.cells);
        pos += c.size;
    }
    // The pair 83 41 is not in the table, so 83 uses up only itself and 41 is read again as "A".
    const std::vector<std::pair<char32_t, int>> expected = {
        {U'\u30BD', 2}, {U'a', 1}, {U'\uFF71', 1}, {kNotAChar, 1}, {U'A', 1}, {kNotAChar, 1}};
    EXPECT_EQ(chars, expected); // a lead byte without a pair stands alone
    EXPECT_EQ(sjis.encode(U"\u30BDa\uFF71\u00E9"), "\x83\x5C"
                                                   "a\xB1?");
    // 5C can be the second half of a pair, so a search for a backslash byte could land inside a
    // character. In UTF-8 the bytes of a multi-byte character are all 0x80 or above.
    EXPECT_FALSE(sjis.asciiStandsAlone());
    EXPECT_TRUE(PaneEncoding::utf8().asciiStandsAlone());
}

} // namespace
