// Painting the receive pane: only the rows in view, the selection and the blinking caret.
#include "rxpane.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// One cell per byte: control bytes (only a paste can bring them) show as blanks, and the soft
// hyphen, which text drawing would hide, as a hyphen.
QString cellText(std::string_view bytes) {
    // Sized but not filled: the loop writes exactly one character per byte, so an index into the
    // string is also a byte offset within the row. The selection arithmetic in paintRow relies on
    // that.
    QString shown(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar *out = shown.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0))
            *out++ = QLatin1Char(' ');
        else if (byte == 0xAD)
            *out++ = QLatin1Char('-');
        else
            *out++ = QLatin1Char(static_cast<char>(byte));
    }
    return shown;
}

} // namespace

void RxPane::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    painter.setFont(m_cellFont);
    const QRect area = event->rect();
    const std::size_t first = firstVisibleRow();
    const std::size_t rows = rowCount();
    // Starts at the first row that touches the area to repaint. With rows 16 high and an area top
    // of 40, two rows are skipped and painting starts at y 32.
    for (std::size_t row = first + static_cast<std::size_t>(std::max(area.top(), 0) / m_rowHeight);
         row < rows; ++row) {
        const int y = static_cast<int>(row - first) * m_rowHeight;
        if (y > area.bottom())
            break;
        paintRow(painter, row, y);
    }
    // The caret comes last, or the row's text and highlight would be painted over it.
    if (hasFocus() && m_caretShown)
        painter.fillRect(caretRect(), palette().color(QPalette::Text));
}

void RxPane::restartBlink() {
    m_caretShown = true;
    // The flash time is a full cycle of on and off, so 1000 ms gives a toggle every 500. At zero
    // or less the timer stays stopped and the caret is steady.
    const int period = QApplication::cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        m_blink.start(period, this);
    else
        m_blink.stop();
}

void RxPane::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void RxPane::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The focus is already gone here, so this stops the blink timer, and the repaint below leaves
    // the caret out.
    restartBlink();
    viewport()->update();
}

void RxPane::timerEvent(QTimerEvent *event) {
    // Two timers share this handler and are told apart by id; other ids go on to the base class.
    if (event->timerId() == m_refresh.timerId()) {
        refreshView();
        return;
    }
    if (event->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    viewport()->update(caretRect());
}

// Draws the row in up to three runs: the cells before the selection, those after it, then the
// selected ones over their highlight.
void RxPane::paintRow(QPainter &painter, std::size_t row, int y) const {
    const std::size_t start = m_layout.rowStart(row);
    const std::size_t end = m_layout.rowEnd(row);
    const QString shown = cellText(std::string_view(text()).substr(start, end - start));
    const int baseline = y + m_ascent;

    const auto drawCells = [&](int fromCell, int toCell) {
        if (fromCell >= toCell)
            return;
        const QStringView part = QStringView(shown).mid(fromCell, toCell - fromCell);
        if (m_uniformCells) {
            painter.drawText(QPointF(kMarginX + fromCell * m_cellWidth, baseline), part.toString());
            return;
        }
        // Without a fixed-width face every character goes into its own cell.
        for (int i = 0; i < part.size(); ++i)
            painter.drawText(QPointF(kMarginX + (fromCell + i) * m_cellWidth, baseline),
                             QString(part[i]));
    };

    const int cells = static_cast<int>(shown.size());
    // Clamping cuts the selection to this row. For a row at 10 to 20, a selection of 15 to 30
    // gives cells 5 to 10, while one of 0 to 5 collapses to an empty run at cell 0.
    const std::size_t selFrom = std::clamp(selectionStart(), start, end);
    const std::size_t selTo = std::clamp(selectionEnd(), start, end);
    const int selA = static_cast<int>(selFrom - start);
    const int selB = static_cast<int>(selTo - start);
    // A selected line break shows as one highlighted cell after the row's text.
    const int highlightEnd =
        (m_layout.rowEndsLine(row) && selectionStart() <= end && selectionEnd() >= end + 2)
            ? cells + 1
            : selB;

    painter.setPen(palette().color(QPalette::Text));
    drawCells(0, selA);
    drawCells(selB, cells);
    // This tests highlightEnd and not selB, so that an empty line whose break is selected still
    // shows one highlighted cell: there selA and selB are both 0 and highlightEnd is 1.
    if (selA < highlightEnd) {
        painter.fillRect(QRectF(kMarginX + selA * m_cellWidth, y,
                                (highlightEnd - selA) * m_cellWidth, m_rowHeight),
                         palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
        drawCells(selA, selB);
    }
}
