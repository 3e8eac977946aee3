// The pane's text model: the CR LF rule and the word wrap into rows of fixed-width cells.
#include "rxpanelayout.h"

#include <algorithm>
#include <cstring>

void appendWithCrLf(std::string &out, std::string_view piece) {
    out.reserve(out.size() + piece.size() + piece.size() / 8);
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < piece.size() && piece[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
}

void RxPaneLayout::setColumns(int columns) {
    columns = std::max(columns, 1);
    if (columns == m_columns)
        return;
    m_columns = columns;
    rewrapFrom(0);
}

void RxPaneLayout::assign(std::string_view text) {
    m_text.clear();
    appendWithCrLf(m_text, text);
    rewrapFrom(0);
}

void RxPaneLayout::append(std::string_view text) {
    // The text never ends in a lone CR, so the piece can be normalised on its own. Rows above the
    // last one broke where a longer line breaks too, so only the last row needs wrapping again.
    appendWithCrLf(m_text, text);
    rewrapFrom(m_rowStarts.size() - 1);
}

std::size_t RxPaneLayout::replace(std::size_t from, std::size_t to, std::string_view text) {
    std::string inserted;
    appendWithCrLf(inserted, text);
    m_text.replace(from, to - from, inserted);
    // An edit can pull words back onto earlier rows of its line, so its whole line is wrapped
    // again; the offsets of every later row move, so they are rebuilt too. Edits come at typing
    // speed, where this linear cost does not matter.
    std::size_t lineStart = 0;
    if (from > 0) {
        const std::size_t lf = m_text.rfind('\n', from - 1);
        if (lf != std::string::npos)
            lineStart = lf + 1;
    }
    rewrapFrom(rowAt(lineStart));
    return from + inserted.size();
}

std::size_t RxPaneLayout::rowEnd(std::size_t row) const {
    if (row + 1 == m_rowStarts.size())
        return m_text.size();
    const std::size_t next = m_rowStarts[row + 1];
    return rowEndsLine(row) ? next - 2 : next;
}

bool RxPaneLayout::rowEndsLine(std::size_t row) const {
    if (row + 1 >= m_rowStarts.size())
        return false;
    const std::size_t next = m_rowStarts[row + 1];
    return next >= 2 && m_text[next - 1] == '\n';
}

std::size_t RxPaneLayout::rowAt(std::size_t pos) const {
    const auto it = std::upper_bound(m_rowStarts.begin(), m_rowStarts.end(), pos);
    return static_cast<std::size_t>(it - m_rowStarts.begin()) - 1;
}

void RxPaneLayout::rewrapFrom(std::size_t row) {
    m_rowStarts.resize(row + 1);
    const std::size_t size = m_text.size();
    const auto cells = static_cast<std::size_t>(m_columns);
    const char *text = m_text.data();
    std::size_t start = m_rowStarts.back();
    for (;;) {
        // Every CR in the text opens a CR LF pair, so the next CR ends the line.
        const void *cr = std::memchr(text + start, '\r', size - start);
        const std::size_t lineEnd =
            cr ? static_cast<std::size_t>(static_cast<const char *>(cr) - text) : size;
        while (lineEnd - start > cells) {
            // Break after the last space that fits, letting one space hang over the edge as an
            // edit control does; a word longer than a row is cut at the edge.
            std::size_t next = start + cells;
            for (std::size_t i = next + 1; i > start; --i) {
                if (text[i - 1] == ' ') {
                    next = i;
                    break;
                }
            }
            if (next == lineEnd)
                break; // only the hanging space was left
            m_rowStarts.push_back(next);
            start = next;
        }
        if (!cr)
            return;
        start = lineEnd + 2;
        m_rowStarts.push_back(start);
    }
}
