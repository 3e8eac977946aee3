// How the panes' bytes split into characters: UTF-8 or a single-byte table, each character with
// the cells it takes on screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A byte the encoding does not accept; it stands on its own and shows as a replacement mark.
inline constexpr char32_t kNotAChar = 0xFFFFFFFF;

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

    [[nodiscard]] bool isUtf8() const { return m_utf8; }

    // The character that starts at pos (< text.size()).
    [[nodiscard]] PaneChar at(std::string_view text, std::size_t pos) const;

    // True when every byte of text is a character of one cell, as received data always is.
    [[nodiscard]] bool bytesAreCells(std::string_view text) const;

    // What the encoding cannot hold becomes "?", one byte.
    [[nodiscard]] std::string encode(std::u32string_view text) const;

private:
    bool m_utf8 = true;
    bool m_allOneCell = true;
    std::array<char32_t, 256> m_codes{};
    std::array<std::uint8_t, 256> m_cells{};
};
