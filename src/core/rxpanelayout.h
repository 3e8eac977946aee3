// The receive pane's text model: the CR LF rule and the rows of its word wrap, without Qt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Appends piece to out with every lone CR and every lone LF turned into CR LF.
void appendWithCrLf(std::string &out, std::string_view piece);

// The pane's text and its rows: each line is wrapped at word boundaries into rows of at most
// columns() character cells. Only the start of every row is kept, so an append re-wraps
// nothing but the last row, and finding the row of a position is a binary search.
class RxPaneLayout {
public:
    [[nodiscard]] const std::string &text() const { return m_text; }
    [[nodiscard]] int columns() const { return m_columns; }
    void setColumns(int columns);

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

private:
    void rewrapFrom(std::size_t row);

    std::string m_text;
    std::vector<std::size_t> m_rowStarts{0};
    int m_columns = 1;
};
