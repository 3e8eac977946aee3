// The receive pane's text model: the CR LF rule and the rows of its word wrap in character cells
// over the stored bytes, without Qt.
#pragma once

#include "core/paneencoding.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Appends piece to out with every lone CR and every lone LF turned into CR LF.
void appendWithCrLf(std::string &out, std::string_view piece);

// The pane's text, a byte string, and its rows: each line is wrapped at word boundaries into rows
// of at most columns() character cells, a wide character taking two and a combining mark none.
// Positions are byte offsets; the caret stops only between whole characters, never inside a
// CR LF pair nor ahead of a combining mark. Only the start of every row is kept, so an append
// re-wraps nothing but the last rows, and finding the row of a position is a binary search.
class RxPaneLayout {
public:
    [[nodiscard]] const std::string &text() const { return m_text; }
    [[nodiscard]] int columns() const { return m_columns; }
    void setColumns(int columns);
    [[nodiscard]] const PaneEncoding &encoding() const { return m_encoding; }
    void setEncoding(const PaneEncoding &encoding);

    void assign(std::string_view text);
    void append(std::string_view text);
    // Replaces [from, to) with text and returns the position just after the inserted text.
    std::size_t replace(std::size_t from, std::size_t to, std::string_view text);

    [[nodiscard]] std::size_t rowCount() const { return m_rowStarts.size(); }
    [[nodiscard]] std::size_t rowStart(std::size_t row) const { return m_rowStarts[row]; }
    // The end of the row's characters, before the line break that may close it.
    [[nodiscard]] std::size_t rowEnd(std::size_t row) const;
    [[nodiscard]] bool rowEndsLine(std::size_t row) const;
    // The row a position belongs to; a position at a wrap belongs to the row after it.
    [[nodiscard]] std::size_t rowAt(std::size_t pos) const;

    [[nodiscard]] PaneChar charAt(std::size_t pos) const { return m_encoding.at(m_text, pos); }
    // The caret stop at or before pos, and the ones next to a stop.
    [[nodiscard]] std::size_t stopAtOrBefore(std::size_t pos) const;
    [[nodiscard]] std::size_t nextStop(std::size_t stop) const;
    [[nodiscard]] std::size_t previousStop(std::size_t stop) const;

    // The cells of the row ahead of pos (a position in or at the end of the row).
    [[nodiscard]] int columnOf(std::size_t row, std::size_t pos) const;
    // The stop of the row nearest to a column, which may fall inside a cell or a wide character.
    [[nodiscard]] std::size_t positionAtColumn(std::size_t row, double column) const;

    // Offsets as Qt's text interfaces count characters: UTF-16 units, a replacement mark for
    // each byte that is no character.
    [[nodiscard]] std::size_t characterOffset(std::size_t pos) const;
    [[nodiscard]] std::size_t positionOfCharacter(std::size_t offset) const;

private:
    void rewrapFrom(std::size_t row);
    [[nodiscard]] std::size_t rowBreak(std::size_t start, std::size_t lineEnd,
                                       bool bytesAreCells) const;
    [[nodiscard]] bool isStop(std::size_t boundary) const;
    [[nodiscard]] std::size_t charEnd(std::size_t pos) const;

    std::string m_text;
    std::vector<std::size_t> m_rowStarts{0};
    int m_columns = 1;
    PaneEncoding m_encoding = PaneEncoding::utf8();
};
