// The receive pane's text API, its cell font and its scrolling by rows.
#include "rxpane.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// QFontInfo::fixedPitch() says false for some monospaced fonts under fontconfig, so the advances
// decide whether the cells line up.
bool hasUniformCells(const QFont &font) {
    // Sampling narrow, wide, punctuation, blank and digit glyphs against 'M' is enough to expose a
    // proportional face; a single differing advance rejects the font.
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QLatin1Char('M'));
    for (const char c : {'i', 'l', 'W', '.', ' ', '0'}) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) != width)
            return false;
    }
    return true;
}

} // namespace

RxPane::RxPane(QWidget *parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The bar stays on because the column count comes from the viewport width: a bar that came and
    // went would change that width and rewrap the whole text. Rows wrap to the width, so no
    // horizontal bar is needed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(192, 220, 192)); // clMoneyGreen
    setPalette(colours);
    updateCellFont();
    installAccessibility();
}

const std::string &RxPane::text() const {
    return m_layout.text();
}

std::size_t RxPane::length() const {
    return m_layout.text().size();
}

void RxPane::setText(std::string_view text) {
    // The old text has to be copied before assign() replaces it, and only a listening
    // accessibility client justifies copying a large buffer.
    const std::string old = QAccessible::isActive() ? m_layout.text() : std::string();
    m_layout.assign(text);
    notifyTextChange(0, old, length());
    updateScrollBar();
    setCaret(0, false);
}

void RxPane::appendText(std::string_view text) {
    // The old end is taken before the append, and the added length is measured afterwards because
    // the line-break rule can lengthen the input: "A\n" adds three bytes, not two.
    const std::size_t end = length();
    m_layout.append(text);
    notifyTextChange(end, {}, length() - end);
    requestViewRefresh(false);
}

void RxPane::clear() {
    setText({});
}

void RxPane::moveCaretToEnd() {
    // The caret is only placed here; scrolling to it waits for the refresh, when the scroll range
    // covers the rows appended so far.
    placeCaret(length(), false, false);
    requestViewRefresh(true);
}

void RxPane::requestViewRefresh(bool followCaret) {
    // The wish to follow the caret is sticky until the next refresh, so a later append passing
    // false cannot cancel an earlier moveCaretToEnd().
    m_followCaret = m_followCaret || followCaret;
    if (m_refresh.isActive())
        return;
    // A burst of appends shares one repaint. If the interval were 40 ms and 15 ms had passed, the
    // timer would wait the remaining 25. With no earlier refresh the full interval counts as
    // passed.
    const qint64 since = m_sinceRefresh.isValid() ? m_sinceRefresh.elapsed() : kViewRefreshMs;
    if (since >= kViewRefreshMs) // the first text after a quiet spell shows at once
        refreshView();
    else
        m_refresh.start(static_cast<int>(kViewRefreshMs - since), Qt::PreciseTimer, this);
}

void RxPane::refreshView() {
    // While the timer is active requestViewRefresh() returns early, so it must be stopped here or
    // later requests would never be scheduled.
    m_refresh.stop();
    m_sinceRefresh.restart();
    // The range must grow before the caret is shown, since the scroll bar clamps its value to the
    // old maximum and new rows would stay out of reach.
    updateScrollBar();
    if (m_followCaret)
        showCaret();
    else
        viewport()->update();
    m_followCaret = false;
}

std::size_t RxPane::caretPosition() const {
    return m_caret;
}

std::size_t RxPane::selectionStart() const {
    return std::min(m_caret, m_anchor);
}

std::size_t RxPane::selectionEnd() const {
    return std::max(m_caret, m_anchor);
}

std::string RxPane::selectedText() const {
    return text().substr(selectionStart(), selectionEnd() - selectionStart());
}

void RxPane::selectAll() {
    setSelection(0, length());
}

void RxPane::setSelection(std::size_t anchor, std::size_t caret) {
    // The first call collapses the selection onto the anchor and the second extends from it, so
    // the order matters. Both ends get the clamping and CR LF handling of placeCaret().
    setCaret(anchor, false);
    setCaret(caret, true);
}

int RxPane::columns() const {
    return m_layout.columns();
}

std::size_t RxPane::rowCount() const {
    return m_layout.rowCount();
}

std::size_t RxPane::firstVisibleRow() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

int RxPane::visibleRows() const {
    // At least one row is reported even for a viewport shorter than a row, so paging still moves
    // and the scroll arithmetic holds.
    return std::max(1, viewport()->height() / m_rowHeight);
}

void RxPane::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateCellFont();
        // updateCellFont() repaints only if the column count changes, but a new face needs drawing
        // even when the same number of cells fits.
        viewport()->update();
    }
}

void RxPane::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    rewrapToWidth();
}

void RxPane::scrollContentsBy(int, int) {
    // The bar counts rows, not pixels, so the viewport is redrawn from the new first row instead
    // of being shifted by the given deltas.
    viewport()->update();
}

void RxPane::updateCellFont() {
    QFont cellFont = font();
    if (!QFontInfo(cellFont).fixedPitch() && !hasUniformCells(cellFont)) {
        // The pane shows hex in columns, so a proportional face gives way to the fixed one.
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // A QFont holds its size in pixels or in points and reports -1 for the other, so the size
        // is carried over in whichever unit is set.
        if (cellFont.pixelSize() > 0)
            fixed.setPixelSize(cellFont.pixelSize());
        else
            fixed.setPointSizeF(cellFont.pointSizeF());
        cellFont = fixed;
    }
    cellFont.setKerning(false);
    cellFont.setStyleStrategy(QFont::PreferNoShaping);
    m_cellFont = cellFont;
    m_uniformCells = hasUniformCells(cellFont);
    const QFontMetrics metrics(cellFont);
    // A run of glyphs advances by the unrounded width; rounding it per cell would let a row
    // overrun the view by several characters.
    m_cellWidth =
        std::max<qreal>(1, QFontMetricsF(cellFont).horizontalAdvance(QString(64, 'M')) / 64);
    m_rowHeight = std::max(1, metrics.height());
    m_ascent = metrics.ascent();
    rewrapToWidth();
}

void RxPane::rewrapToWidth() {
    // With 8-pixel cells and 4-pixel margins, a 648-pixel viewport gives (648 - 8) / 8 = 80
    // columns. A viewport narrower than its margins still gets one column.
    const int cells =
        std::max(1, static_cast<int>((viewport()->width() - 2 * kMarginX) / m_cellWidth));
    if (cells == m_layout.columns()) {
        // The same number of columns needs no rewrap, but the height or the row height may have
        // changed, and with it the scroll range.
        updateScrollBar();
        return;
    }
    // Keep the view where it was: at the bottom when it followed the newest text, otherwise at
    // the text that stood in the top row.
    QScrollBar *bar = verticalScrollBar();
    const bool atBottom = bar->value() == bar->maximum();
    // The top row is remembered as a text position because row numbers lose their meaning once
    // setColumns() rewraps; rowAt() turns it back into a row afterwards.
    const std::size_t topText = m_layout.rowStart(std::min(firstVisibleRow(), rowCount() - 1));
    m_layout.setColumns(cells);
    updateScrollBar();
    bar->setValue(atBottom ? bar->maximum() : static_cast<int>(m_layout.rowAt(topText)));
    viewport()->update();
}

void RxPane::updateScrollBar() {
    const auto rows = static_cast<long long>(rowCount());
    const int shown = visibleRows();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(shown);
    bar->setSingleStep(1);
    // The maximum is the top row that puts the last row at the bottom: 100 rows with 30 shown give
    // 70. Text that fits gives 0, and the count is capped because the bar holds an int.
    bar->setRange(0, static_cast<int>(std::clamp<long long>(rows - shown, 0, INT_MAX)));
}

void RxPane::ensureCaretVisible() {
    const auto row = static_cast<long long>(caretCell().row);
    const long long first = verticalScrollBar()->value();
    const int shown = visibleRows();
    // The view scrolls by the least that shows the caret. With rows 10 to 39 in view, a caret in
    // row 45 makes row 16 the first.
    if (row < first)
        verticalScrollBar()->setValue(static_cast<int>(row));
    else if (row >= first + shown)
        verticalScrollBar()->setValue(static_cast<int>(row - shown + 1));
}

void RxPane::setCaret(std::size_t pos, bool extend, bool atRowEnd) {
    placeCaret(pos, extend, atRowEnd);
    showCaret();
}

void RxPane::placeCaret(std::size_t pos, bool extend, bool atRowEnd) {
    const std::string &bytes = text();
    pos = std::min(pos, bytes.size());
    // In "A\r\nB" a request for position 2 becomes 1, so a caret or an edit never splits a line
    // break.
    if (pos > 0 && pos < bytes.size() && bytes[pos - 1] == '\r')
        --pos; // never between CR and LF
    m_caret = pos;
    if (!extend)
        m_anchor = pos;
    m_caretAtRowEnd = atRowEnd;
    // Any caret placement forgets the column aimed at by vertical moves; moveVertically() sets it
    // again after its own call.
    m_goalColumn = -1;
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this,
                                         static_cast<int>(std::min<std::size_t>(pos, INT_MAX)));
        QAccessible::updateAccessibility(&moved);
    }
}

void RxPane::showCaret() {
    ensureCaretVisible();
    if (hasFocus())
        restartBlink(); // a moving caret stays visible
    viewport()->update();
}

RxPane::Cell RxPane::caretCell() const {
    std::size_t row = m_layout.rowAt(m_caret);
    // At a soft wrap one position is both the end of a row and the start of the next. With 80
    // columns, position 80 of a long line is row 1, column 0, or row 0, column 80 when the flag is
    // set. After a real line break the flag has no effect.
    if (m_caretAtRowEnd && row > 0 && m_layout.rowStart(row) == m_caret &&
        !m_layout.rowEndsLine(row - 1))
        --row;
    return {row, static_cast<int>(m_caret - m_layout.rowStart(row))};
}

RxPane::Spot RxPane::spotInRow(std::size_t row, int column) const {
    const std::size_t start = m_layout.rowStart(row);
    const std::size_t end = m_layout.rowEnd(row);
    // The column is clamped to the row, so callers may pass INT_MAX for its end or a negative
    // value for its start.
    const std::size_t pos =
        start + std::min<std::size_t>(static_cast<std::size_t>(std::max(column, 0)), end - start);
    const bool wraps = row + 1 < rowCount() && !m_layout.rowEndsLine(row);
    return {pos, wraps && pos == end};
}

RxPane::Spot RxPane::spotAt(QPoint point) const {
    // Integer division truncates towards zero, so a point just above the viewport would land in
    // the first visible row; -1 picks the row before it, and the clamp below keeps the result
    // within the text.
    const long long row =
        static_cast<long long>(firstVisibleRow()) + (point.y() >= 0 ? point.y() / m_rowHeight : -1);
    const long long lastRow = static_cast<long long>(rowCount()) - 1;
    // Adding 0.5 before the floor picks the nearest gap between characters. With 8-pixel cells and
    // a 4-pixel margin, x = 15 gives column 1 and x = 17 gives column 2.
    const int column = static_cast<int>(std::floor((point.x() - kMarginX) / m_cellWidth + 0.5));
    return spotInRow(static_cast<std::size_t>(std::clamp(row, 0LL, lastRow)), column);
}

QRect RxPane::cellRect(Cell cell, int width) const {
    // Signed arithmetic lets a cell above the view get a negative top instead of wrapping round.
    const long long rowInView =
        static_cast<long long>(cell.row) - static_cast<long long>(firstVisibleRow());
    return {qRound(kMarginX + cell.column * m_cellWidth), static_cast<int>(rowInView) * m_rowHeight,
            width, m_rowHeight};
}

QRect RxPane::caretRect() const {
    return cellRect(caretCell(), 1);
}

QRect RxPane::characterRect(std::size_t pos) const {
    pos = std::min(pos, length());
    const std::size_t row = m_layout.rowAt(pos);
    return cellRect({row, static_cast<int>(pos - m_layout.rowStart(row))}, qCeil(m_cellWidth));
}

std::size_t RxPane::positionAt(QPoint point) const {
    return spotAt(point).pos;
}
