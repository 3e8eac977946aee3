// UTF-8 and single-byte encodings of the panes' text, with the width of every character.
#include "core/paneencoding.h"

#include "core/charwidth_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The ranges must be sorted and must not overlap: the search finds the first range that starts
// past code, so the one before it is the only range that can hold it.
template <std::size_t N> bool inRanges(const CodeRange (&ranges)[N], char32_t code) {
    const auto *it = std::upper_bound(std::begin(ranges), std::end(ranges), code,
                                      [](char32_t c, const CodeRange &r) { return c < r.first; });
    return it != std::begin(ranges) && code <= std::prev(it)->last;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Covers one byte, so a caller stepping by size still advances and tries the next byte as a fresh
// start.
PaneChar notAChar() {
    return {1, 1, kNotAChar};
}

// Strict: overlong forms, surrogates and values past U+10FFFF are no characters, and neither is
// a sequence cut short, so each of their bytes stands alone.
PaneChar decodeUtf8(std::string_view text, std::size_t pos) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const unsigned char lead = bytes[pos];
    if (lead < 0x80)
        return {1, CharCells(lead), lead};
    std::size_t size = 0;
    char32_t code = 0;
    char32_t least = 0;
    // C0 and C1 are left out because they could only open overlong two-byte forms. For longer
    // forms, least holds the smallest code that needs that many bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return notAChar();
    }
    // The subtraction cannot wrap, since pos is below the text's size. It also keeps the loop
    // below from reading past the end.
    if (text.size() - pos < size)
        return notAChar();
    for (std::size_t i = 1; i < size; ++i) {
        if (!isContinuation(bytes[pos + i]))
            return notAChar();
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (bytes[pos + i] & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 yields 0, below 0x800, ED can open a
    // surrogate, and F4 can pass U+10FFFF.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return notAChar();
    return {size, CharCells(code), code};
}

// Does not check the code itself; encode replaces surrogates and values past U+10FFFF before
// calling.
void appendUtf8(std::string &out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

int CharCells(char32_t code) {
    if (code < 0x20 || (code >= 0x7F && code < 0xA0))
        return 1;
    // Common characters skip both table searches. As a result, nothing below U+0300 is zero cells
    // wide, not even the soft hyphen U+00AD.
    if (code < 0x300)
        return 1;
    // Asked first, so zero width wins should a code be in both tables.
    if (inRanges(kZeroWidth, code))
        return 0;
    return inRanges(kDoubleWidth, code) ? 2 : 1;
}

// The member defaults already describe UTF-8, and its paths never read the tables.
PaneEncoding PaneEncoding::utf8() {
    return {};
}

PaneEncoding PaneEncoding::singleByte(const std::array<char32_t, 256> &codes) {
    PaneEncoding encoding;
    encoding.m_utf8 = false;
    encoding.m_codes = codes;
    for (std::size_t byte = 0; byte < codes.size(); ++byte) {
        // The two markers are not characters, so their width is set here and not looked up. One
        // cell matches what notAChar reports.
        const bool alone = codes[byte] == kNotAChar || codes[byte] == kLeadByte;
        const int cells = alone ? 1 : CharCells(codes[byte]);
        encoding.m_cells[byte] = static_cast<std::uint8_t>(cells);
        encoding.m_allOneCell = encoding.m_allOneCell && cells == 1;
    }
    return encoding;
}

PaneEncoding PaneEncoding::doubleByte(const std::array<char32_t, 256> &singles,
                                      std::vector<char32_t> pairs) {
    PaneEncoding encoding = singleByte(singles);
    // Pads a short table so that at can index any lead and trail without a check. The highest
    // index, 255 * 256 + 255 = 65535, still fits the map's 16-bit values.
    pairs.resize(256 * 256, kNotAChar);
    auto pairOf = std::make_shared<std::unordered_map<char32_t, std::uint16_t>>();
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        // When several pairs give the same character, try_emplace keeps the first, so encode
        // writes the lowest pair.
        if (pairs[pair] != kNotAChar)
            pairOf->try_emplace(pairs[pair], static_cast<std::uint16_t>(pair));
    }
    encoding.m_pairs = std::move(pairs);
    // Copies of the encoding share this map, which is why it becomes const once filled; m_pairs is
    // copied with each.
    encoding.m_pairOf = std::move(pairOf);
    encoding.m_allOneCell = false;
    return encoding;
}

PaneChar PaneEncoding::at(std::string_view text, std::size_t pos) const {
    if (m_utf8)
        return decodeUtf8(text, pos);
    // Where char is signed, bytes from 0x80 up would be negative indexes without the cast.
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (m_codes[byte] != kLeadByte)
        return {1, m_cells[byte], m_codes[byte]};
    // A lead byte without a second byte that makes a character stands alone.
    if (pos + 1 >= text.size())
        return notAChar();
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    const char32_t code = m_pairs[byte * 256u + trail];
    // If the pair has no character, just the lead byte is consumed and the second byte is read
    // again on its own.
    return code == kNotAChar ? notAChar() : PaneChar{2, CharCells(code), code};
}

std::size_t PaneEncoding::openTail(std::string_view text) const {
    if (!m_utf8) {
        // The last byte may be the second of a pair; taking it for an open one costs a row.
        const bool lead =
            !text.empty() && m_codes[static_cast<unsigned char>(text.back())] == kLeadByte;
        return lead ? 1 : 0;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    // Three bytes back are enough, since a four-byte character that is still open has at most
    // three. A text ending in E2 82 finds E2 at back 2, needing 3, and returns 2; with AC added, 3
    // is not above 3 and the result is 0.
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
        const unsigned char byte = bytes[text.size() - back];
        if (isContinuation(byte))
            continue;
        const std::size_t size = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
        return byte <= 0xF4 && size > back ? back : 0;
    }
    // Reached for an empty text or one ending in continuation bytes alone, where no lead byte is
    // near enough to be waiting for more.
    return 0;
}

// A plain single-byte encoding answers from its table without looking at text. Otherwise a byte of
// 0x80 or above gives false, even if it would take one cell, so false means that the text must be
// walked with at. For a double-byte page this relies on lead bytes being 0x80 or above.
bool PaneEncoding::bytesAreCells(std::string_view text) const {
    if (!m_utf8 && m_pairs.empty())
        return m_allOneCell;
    // Eight bytes at a time: every row of a received stream passes through here.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        // The copy avoids a misaligned read. The mask tests the top bit of each byte, so byte
        // order does not matter.
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

std::string PaneEncoding::encode(std::u32string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (const char32_t code : text) {
        if (m_utf8) {
            const bool valid = code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
            appendUtf8(out, valid ? code : U'?');
            continue;
        }
        // Single bytes are tried before pairs, so a character in both tables takes one byte.
        const auto *found = std::find(m_codes.begin(), m_codes.end(), code);
        if (found != m_codes.end()) {
            out += static_cast<char>(std::distance(m_codes.begin(), found));
            continue;
        }
        if (m_pairOf) {
            const auto pair = m_pairOf->find(code);
            if (pair != m_pairOf->end()) {
                // The index is lead * 256 + trail, so 0x8140 is written as 81 and then 40.
                out += static_cast<char>(pair->second >> 8);
                out += static_cast<char>(pair->second & 0xFF);
                continue;
            }
        }
        out += '?';
    }
    return out;
}
