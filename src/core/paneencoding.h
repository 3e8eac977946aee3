// How the panes' bytes split into characters: UTF-8, a single-byte table or a double-byte code
// page, each character with the cells it takes on screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A byte the encoding does not accept; it stands on its own and shows as a replacement mark.
inline constexpr char32_t kNotAChar = 0xFFFFFFFF;
// In a double-byte code page's table of single bytes: the byte opens a pair.
inline constexpr char32_t kLeadByte = 0xFFFFFFFE;

struct PaneChar {
    std::size_t size; // bytes, 1 to 4
    int cells;        // 0 for a combining mark or a format character, 2 for a wide one
    char32_t code;    // or kNotAChar
};

// The cells a character takes: 0, 1 or 2; a control character shows as one blank cell.
[[nodiscard]] int CharCells(char32_t code);

class PaneEncoding {
public:
    [[nodiscard]] static PaneEncoding utf8();
    // codes[b] is the character of byte b, kNotAChar where the encoding has none.
    [[nodiscard]] static PaneEncoding singleByte(const std::array<char32_t, 256> &codes);
    // A code page of East Asia: singles as above, kLeadByte for each byte that opens a pair, and
    // pairs[lead * 256 + trail] the pair's character, kNotAChar where it has none.
    [[nodiscard]] static PaneEncoding doubleByte(const std::array<char32_t, 256> &singles,
                                                 std::vector<char32_t> pairs);

    [[nodiscard]] bool isUtf8() const { return m_utf8; }
    // True when no byte below 0x80 can be part of a longer character; a double-byte code page's
    // second byte can.
    [[nodiscard]] bool asciiStandsAlone() const { return m_pairs.empty(); }

    // The character that starts at pos (< text.size()).
    [[nodiscard]] PaneChar at(std::string_view text, std::size_t pos) const;

    // How many bytes at the end of text may be the start of a character that the next bytes
    // complete: 0 to 3.
    [[nodiscard]] std::size_t openTail(std::string_view text) const;

    // True when every byte of text is a character of one cell, as received data always is.
    [[nodiscard]] bool bytesAreCells(std::string_view text) const;

    // What the encoding cannot hold becomes "?", one byte.
    [[nodiscard]] std::string encode(std::u32string_view text) const;

private:
    bool m_utf8 = true;
    bool m_allOneCell = true;
    std::array<char32_t, 256> m_codes{};
    std::array<std::uint8_t, 256> m_cells{};
    std::vector<char32_t> m_pairs;
    std::shared_ptr<const std::unordered_map<char32_t, std::uint16_t>> m_pairOf; // for encode
};
