// The pane's text model: the CR LF rule, the word wrap into rows of character cells and the
// caret stops between whole characters.
#include "core/rxpanelayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const char *findOrEnd(const char *from, const char *end, char c) {
    // An empty view may hold no pointer at all, and memchr must never be given none.
    if (from == end)
        return end;
    const void *found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char *>(found) : end;
}

// The last space in [from, to), or npos. Hex has one every third byte, so the first few bytes
// are tested alone; further back, eight at a time: rows of text with hex are often spaceless, and
// every row's break searches back over it.
std::size_t lastSpace(std::string_view text, std::size_t from, std::size_t to) {
    for (int near = 0; near < 8 && to > from; ++near)
        if (text[--to] == ' ')
            return to;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    while (to - from >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + to - 8, 8);
        const std::uint64_t x = word ^ (kOnes * ' '); // a space becomes a zero byte
        if ((x - kOnes) & ~x & (kOnes * 0x80))
            break;
        to -= 8;
    }
    while (to > from)
        if (text[--to] == ' ')
            return to;
    return std::string_view::npos;
}

} // namespace

void appendWithCrLf(std::string &out, std::string_view piece) {
    out.reserve(out.size() + piece.size() + piece.size() / 8);
    // The runs between line breaks are copied whole: a hex stream has no break at all. The next
    // CR and the next LF are each searched for once and kept until passed, so the piece is
    // scanned no more than twice however its breaks mix.
    const char *p = piece.data();
    const char *const end = p + piece.size();
    const char *cr = findOrEnd(p, end, '\r');
    const char *lf = findOrEnd(p, end, '\n');
    for (;;) {
        const char *const brk = std::min(cr, lf);
        out.append(p, static_cast<std::size_t>(brk - p));
        if (brk == end)
            return;
        out += "\r\n";
        p = brk + (brk == cr && lf == brk + 1 && lf != end ? 2 : 1); // end is no LF
        if (cr < p)
            cr = findOrEnd(p, end, '\r');
        if (lf < p)
            lf = findOrEnd(p, end, '\n');
    }
}

void RxPaneLayout::setColumns(int columns) {
    columns = std::max(columns, 1);
    if (columns == m_columns)
        return;
    m_columns = columns;
    rewrapFrom(0);
}

void RxPaneLayout::setEncoding(const PaneEncoding &encoding) {
    m_encoding = encoding;
    rewrapFrom(0);
}

void RxPaneLayout::assign(std::string_view text) {
    m_text.clear();
    appendWithCrLf(m_text, text);
    rewrapFrom(0);
}

void RxPaneLayout::append(std::string_view text) {
    // The text never ends in a lone CR, so the piece can be normalised on its own. Rows above the
    // last one broke where a longer line breaks too, unless they weighed a character cut short at
    // the old end that the piece may complete: the row that holds its first byte, and the row
    // before, which may have found it too wide or hung a space ahead of it. No row's break weighs
    // anything past the row below it, so the cost stays that of two rows and the piece.
    const std::size_t open = m_encoding.openTail(m_text);
    const std::size_t cut = m_text.size() - open;
    appendWithCrLf(m_text, text);
    const std::size_t row = rowAt(cut);
    rewrapFrom(open > 0 && row > 0 ? row - 1 : row);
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
    const char *text = m_text.data();
    std::size_t start = m_rowStarts.back();
    // Received data is ASCII, so one scan of what is to be wrapped usually spares a check per row.
    const bool cells = m_encoding.bytesAreCells(std::string_view(m_text).substr(start));
    for (;;) {
        // Every CR in the text opens a CR LF pair, so the next CR ends the line.
        const void *cr = std::memchr(text + start, '\r', size - start);
        const std::size_t lineEnd =
            cr ? static_cast<std::size_t>(static_cast<const char *>(cr) - text) : size;
        for (std::size_t next = rowBreak(start, lineEnd, cells); next != lineEnd;
             next = rowBreak(start, lineEnd, cells)) {
            m_rowStarts.push_back(next);
            start = next;
        }
        if (!cr)
            return;
        start = lineEnd + 2;
        m_rowStarts.push_back(start);
    }
}

// Where the row that starts at start ends, or lineEnd when the rest of the line fits; bytesAreCells
// when every byte from start on is known to be a character of one cell.
std::size_t RxPaneLayout::rowBreak(std::size_t start, std::size_t lineEnd,
                                   bool bytesAreCells) const {
    const std::string_view text(m_text);
    const auto cells = static_cast<std::size_t>(m_columns);
    std::size_t cut = start; // the first character that does not fit
    if (bytesAreCells ||
        m_encoding.bytesAreCells(text.substr(start, std::min(lineEnd - start, cells + 1)))) {
        if (lineEnd - start <= cells)
            return lineEnd;
        cut = start + cells;
    } else {
        std::size_t used = 0;
        while (cut < lineEnd) {
            const PaneChar c = m_encoding.at(text, cut);
            const auto width = static_cast<std::size_t>(c.cells);
            // A character wider than the whole row still gets a row of its own, and a mark,
            // of no width, stays with the character it sits on even when that overfills it.
            if (width > 0 && used + width > cells && cut > start)
                break;
            used += width;
            cut += c.size;
        }
        if (cut >= lineEnd)
            return lineEnd;
    }
    // Break after the last space that fits, letting one space hang over the edge as an edit
    // control does; a word longer than a row is cut at the edge. A space is never part of a
    // longer character, so the bytes can be searched as they are.
    const std::size_t space = lastSpace(text, start, cut + 1);
    if (space == std::string_view::npos)
        return cut;
    std::size_t i = space + 1;
    while (i < lineEnd && !isStop(i))
        i += charAt(i).size; // marks on the space stay with it
    return i;                // lineEnd when only the hanging space was left
}

bool RxPaneLayout::isStop(std::size_t boundary) const {
    if (boundary == 0 || boundary >= m_text.size())
        return true;
    if (m_text[boundary - 1] == '\r')
        return false;
    if (m_text[boundary - 1] == '\n')
        return true; // a line may open with a mark that has nothing to sit on
    const PaneChar c = charAt(boundary);
    return c.cells != 0 || c.code == kNotAChar;
}

std::size_t RxPaneLayout::charEnd(std::size_t pos) const {
    return m_text[pos] == '\r' ? pos + 2 : pos + charAt(pos).size;
}

std::size_t RxPaneLayout::stopAtOrBefore(std::size_t pos) const {
    const std::size_t size = m_text.size();
    pos = std::min(pos, size);
    // Where an ASCII byte is never inside a longer character, most positions need no walk.
    const bool alone = pos == size || (m_encoding.asciiStandsAlone() &&
                                       static_cast<unsigned char>(m_text[pos]) < 0x80);
    if (alone && isStop(pos))
        return pos;
    // Row starts are character boundaries, so the walk starts at the row's; a row that opens
    // with marks hands the search to the row above.
    for (std::size_t row = rowAt(pos);; --row) {
        std::size_t found = std::string::npos;
        for (std::size_t p = rowStart(row); p <= pos; p = charEnd(p)) {
            if (isStop(p))
                found = p;
            if (p == size)
                break;
        }
        if (found != std::string::npos || row == 0)
            return found == std::string::npos ? 0 : found;
        pos = rowStart(row);
    }
}

std::size_t RxPaneLayout::nextStop(std::size_t stop) const {
    const std::size_t size = m_text.size();
    if (stop >= size)
        return size;
    std::size_t p = charEnd(stop);
    while (p < size && !isStop(p))
        p = charEnd(p);
    return std::min(p, size);
}

std::size_t RxPaneLayout::previousStop(std::size_t stop) const {
    return stop == 0 ? 0 : stopAtOrBefore(stop - 1);
}

int RxPaneLayout::columnOf(std::size_t row, std::size_t pos) const {
    const std::size_t start = rowStart(row);
    const std::size_t end = std::clamp(pos, start, rowEnd(row));
    if (m_encoding.bytesAreCells(std::string_view(m_text).substr(start, end - start)))
        return static_cast<int>(end - start);
    int cells = 0;
    for (std::size_t p = start; p < end;) {
        const PaneChar c = charAt(p);
        cells += c.cells;
        p += c.size;
    }
    return cells;
}

std::size_t RxPaneLayout::positionAtColumn(std::size_t row, double column) const {
    const std::size_t start = rowStart(row);
    const std::size_t end = rowEnd(row);
    if (m_encoding.bytesAreCells(std::string_view(m_text).substr(start, end - start))) {
        const double nearest = std::clamp(std::floor(column + 0.5), 0.0, double(end - start));
        return stopAtOrBefore(start + static_cast<std::size_t>(nearest));
    }
    std::size_t chosen = stopAtOrBefore(start);
    int chosenColumn = 0;
    int cells = 0;
    for (std::size_t p = start; p < end;) {
        const PaneChar c = charAt(p);
        p += c.size;
        cells += c.cells;
        if (!isStop(p))
            continue;
        if (column < (chosenColumn + cells) / 2.0)
            break;
        chosen = p;
        chosenColumn = cells;
    }
    return chosen;
}

std::size_t RxPaneLayout::characterOffset(std::size_t pos) const {
    pos = std::min(pos, m_text.size());
    std::size_t units = 0;
    for (std::size_t p = 0; p < pos;) {
        const PaneChar c = charAt(p);
        units += c.code != kNotAChar && c.code >= 0x10000 ? 2 : 1;
        p += c.size;
    }
    return units;
}

std::size_t RxPaneLayout::positionOfCharacter(std::size_t offset) const {
    const std::size_t size = m_text.size();
    std::size_t units = 0;
    std::size_t p = 0;
    while (p < size) {
        const PaneChar c = charAt(p);
        units += c.code != kNotAChar && c.code >= 0x10000 ? 2 : 1;
        if (units > offset)
            break;
        p += c.size;
    }
    return p;
}
