// The receive pane's text API, its cell font and its scrolling by rows.
#include "app/pane/rxpane.h"
#include "app/kit/localetext.h"
#include "app/pane/bandedstyle.h"
#include "app/pane/panescrollbar.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QtMath>

#include <algorithm>
#include <climits>

namespace {

// QFontInfo::fixedPitch() says false for some monospaced fonts under fontconfig, so the advances
// decide whether the cells line up.
bool hasUniformCells(const QFont &font) {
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
    m_scrollBar = new PaneScrollBar(Qt::Vertical);
    setVerticalScrollBar(m_scrollBar);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(192, 220, 192)); // clMoneyGreen
    setPalette(colours);
    // paintEvent fills the background itself, in bands: Qt hands a fill taller than about a
    // hundred lines to its thread pool, which wakes threads for every repaint of a stream.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Its repaints need none of the pane's frame nor the window's (see BandedStyle::polish).
    auto *banded = new BandedStyle;
    banded->setParent(this); // outlives the scroll bar, which is older
    verticalScrollBar()->setStyle(banded);
    // Qt lays the scroll area out again, queued, at each change of a bar's range, to show or
    // hide the bar: a stream's refreshes change it several times a second. This bar is always
    // shown and the other never, unless the style's bars come and go with the range.
    if (!m_scrollBar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, m_scrollBar))
        QObject::disconnect(m_scrollBar, &QScrollBar::rangeChanged, this, nullptr);
    m_layout.setEncoding(localeEncoding());
    // The user's own scrolling decides whether the view keeps following the newest text.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        const QScrollBar *bar = verticalScrollBar();
        setFollowing(bar->sliderPosition() >= bar->maximum());
    });
    updateCellFont();
    installAccessibility();
}

const std::string &RxPane::text() const {
    return m_layout.text();
}

std::size_t RxPane::length() const {
    return m_layout.text().size();
}

void RxPane::setEncoding(const PaneEncoding &encoding) {
    m_layout.setEncoding(encoding);
    updateScrollBar();
    setCaret(m_caret, false);
}

QString RxPane::characters(std::size_t from, std::size_t to) const {
    from = std::min(from, length());
    to = std::clamp(to, from, length());
    return fromLocaleBytes(std::string_view(text()).substr(from, to - from), m_layout.encoding());
}

std::size_t RxPane::characterOffset(std::size_t pos) const {
    return m_layout.characterOffset(pos);
}

std::size_t RxPane::positionOfCharacter(std::size_t offset) const {
    return m_layout.stopAtOrBefore(m_layout.positionOfCharacter(offset));
}

void RxPane::setText(std::string_view text) {
    const std::string old = QAccessible::isActive() ? m_layout.text() : std::string();
    m_undo.clear(); // the user's edits lie in text that is gone
    m_layout.assign(text);
    ++m_textGeneration;
    notifyTextChange(0, old, length());
    updateScrollBar();
    placeCaret(0, false, false);
    m_followCaret = false;
    ensureCaretVisible();
    if (hasFocus())
        restartBlink();
    setFollowing(true); // new text, such as the pane emptied at its bound, is followed again
    // A flood empties the pane at its bound many times a second: then it is drawn with the
    // stream's next refresh; otherwise at once, holding no refresh back.
    if (m_refreshPace.waiting() || m_refreshPace.recent())
        requestViewRefresh(false);
    else
        updateView();
}

void RxPane::appendText(std::string_view text) {
    // A character cut at the old end read as a replacement mark until its rest came: a screen
    // reader is told of it from its first byte, as it now reads.
    const std::size_t from = length() - m_layout.encoding().openTail(m_layout.text());
    const std::string cut = m_layout.text().substr(from);
    m_layout.append(text);
    notifyTextChange(from, cut, length() - from);
    requestViewRefresh(false);
}

void RxPane::clear() {
    setText({});
}

void RxPane::moveCaretToEnd() {
    placeCaret(length(), false, false);
    requestViewRefresh(true);
}

void RxPane::followEnd() {
    if (m_following)
        moveCaretToEnd();
    else
        requestViewRefresh(false);
}

void RxPane::setFollowing(bool following) {
    m_following = following;
    if (!following)
        m_followCaret = false; // a refresh still pending must not take the view back
}

bool RxPane::atLastRow() const {
    // The range is the one of the last refresh, so rows appended since do not count as scrolled
    // past.
    const QScrollBar *bar = verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void RxPane::requestViewRefresh(bool followCaret) {
    m_followCaret = m_followCaret || followCaret;
    // Only with the caret just put at the newest text: taken any earlier, between a chunk's
    // append and its batch's end, the refresh would scroll to a caret short of the end and stop
    // following. The first text after a quiet spell shows as soon as the event loop runs again,
    // and with it the rest of its batch, whose end then takes the refresh along.
    if (followCaret && m_refreshPace.dueNow()) {
        refreshView();
        return;
    }
    m_refreshPace.drawLater(this);
}

void RxPane::refreshView(bool byTimer) {
    m_refreshPace.drawn(byTimer);
    // A followed view takes in the new rows at once: left short of them until the caret has
    // followed, it would read as scrolled away to a click or a drag in between.
    const bool keepLastRow = m_following && atLastRow();
    m_scrollBar->changeAtOnce([&] {
        // However far it scrolls on the way, the view is drawn once, at the end.
        const QScopedValueRollback drawnAtEnd(m_scrollsDrawnByCaller, true);
        updateScrollBar();
        if (keepLastRow)
            m_scrollBar->setValue(m_scrollBar->maximum());
        if (m_followCaret)
            showCaret();
        else
            updateView();
    });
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
    return std::max(1, viewport()->height() / m_rowHeight);
}

void RxPane::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateCellFont();
        updateView();
    }
}

void RxPane::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    rewrapToWidth();
}

void RxPane::scrollContentsBy(int, int) {
    if (!m_scrollsDrawnByCaller)
        updateView();
}

void RxPane::updateView() {
    updateView(viewport()->rect());
}

void RxPane::updateView(const QRect &area) {
    // Controls lying over the pane, such as the window's Save and ClearRx, are left out: text
    // drawn under them is hidden anyway, and they would be painted again with every frame.
    QRegion region(area);
    const QWidget *parent = parentWidget();
    if (parent) {
        const QPoint offset = viewport()->mapFrom(parent, QPoint(0, 0));
        const QObjectList &siblings = parent->children();
        for (auto it = siblings.begin() + siblings.indexOf(this) + 1; it != siblings.end(); ++it) {
            const auto *sibling = qobject_cast<const QWidget *>(*it);
            if (!sibling || !sibling->isVisible() || sibling->isWindow())
                continue;
            const QRect covered(sibling->pos() + offset, sibling->size());
            if (covered.intersects(area))
                region -= covered;
        }
    }
    viewport()->update(region);
}

void RxPane::updateCellFont() {
    QFont cellFont = font();
    if (!QFontInfo(cellFont).fixedPitch() && !hasUniformCells(cellFont)) {
        // The pane shows hex in columns, so a proportional face gives way to the fixed one.
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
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
    updateCellGlyphs();
    rewrapToWidth();
}

void RxPane::rewrapToWidth() {
    const int cells =
        std::max(1, static_cast<int>((viewport()->width() - 2 * kMarginX) / m_cellWidth));
    if (cells == m_layout.columns()) {
        updateScrollBar();
        return;
    }
    // Keep the view where it was: at the bottom when it followed the newest text, otherwise at
    // the text that stood in the top row.
    QScrollBar *bar = verticalScrollBar();
    const bool atBottom = bar->value() == bar->maximum();
    const std::size_t topText = m_layout.rowStart(std::min(firstVisibleRow(), rowCount() - 1));
    m_layout.setColumns(cells);
    updateScrollBar();
    bar->setValue(atBottom ? bar->maximum() : static_cast<int>(m_layout.rowAt(topText)));
    updateView();
}

void RxPane::updateScrollBar() {
    const auto rows = static_cast<long long>(rowCount());
    const int shown = visibleRows();
    // The range's own changes are drawn by whoever changed it.
    const QScopedValueRollback drawnByCaller(m_scrollsDrawnByCaller, true);
    m_scrollBar->changeAtOnce([&] {
        m_scrollBar->setPageStep(shown);
        m_scrollBar->setSingleStep(1);
        m_scrollBar->setRange(0, static_cast<int>(std::clamp<long long>(rows - shown, 0, INT_MAX)));
    });
}

void RxPane::ensureCaretVisible() {
    const auto row = static_cast<long long>(caretCell().row);
    const long long first = verticalScrollBar()->value();
    const int shown = visibleRows();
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
    pos = m_layout.stopAtOrBefore(pos); // never inside a character nor between CR and LF
    m_caret = pos;
    if (!extend)
        m_anchor = pos;
    m_caretAtRowEnd = atRowEnd;
    m_goalColumn = -1;
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(
            this, static_cast<int>(std::min<std::size_t>(characterOffset(pos), INT_MAX)));
        QAccessible::updateAccessibility(&moved);
    }
}

void RxPane::showCaret() {
    // Shown now: a refresh still pending must not take the view to a caret the user has moved
    // since, such as by a drag over rows not yet taken in.
    m_followCaret = false;
    ensureCaretVisible();
    setFollowing(atLastRow());
    if (hasFocus())
        restartBlink(); // a moving caret stays visible
    updateView();
}

RxPane::Cell RxPane::caretCell() const {
    std::size_t row = m_layout.rowAt(m_caret);
    if (m_caretAtRowEnd && row > 0 && m_layout.rowStart(row) == m_caret &&
        !m_layout.rowEndsLine(row - 1))
        --row;
    return {row, m_layout.columnOf(row, m_caret)};
}

RxPane::Spot RxPane::spotInRow(std::size_t row, double column) const {
    const std::size_t end = m_layout.rowEnd(row);
    const std::size_t pos = m_layout.positionAtColumn(row, column);
    const bool wraps = row + 1 < rowCount() && !m_layout.rowEndsLine(row);
    return {pos, wraps && pos == end};
}

RxPane::Spot RxPane::spotAt(QPoint point) const {
    const long long row =
        static_cast<long long>(firstVisibleRow()) + (point.y() >= 0 ? point.y() / m_rowHeight : -1);
    const long long lastRow = static_cast<long long>(rowCount()) - 1;
    const double column = (point.x() - kMarginX) / m_cellWidth;
    return spotInRow(static_cast<std::size_t>(std::clamp(row, 0LL, lastRow)), column);
}

QRect RxPane::cellRect(Cell cell, int width) const {
    const long long rowInView =
        static_cast<long long>(cell.row) - static_cast<long long>(firstVisibleRow());
    return {qRound(kMarginX + cell.column * m_cellWidth), static_cast<int>(rowInView) * m_rowHeight,
            width, m_rowHeight};
}

QRect RxPane::caretRect() const {
    return cellRect(caretCell(), 1);
}

QRect RxPane::characterRect(std::size_t pos) const {
    pos = m_layout.stopAtOrBefore(pos);
    const std::size_t row = m_layout.rowAt(pos);
    const int cells = pos < length() ? std::max(1, m_layout.charAt(pos).cells) : 1;
    return cellRect({row, m_layout.columnOf(row, pos)}, qCeil(cells * m_cellWidth));
}

std::size_t RxPane::positionAt(QPoint point) const {
    return spotAt(point).pos;
}
