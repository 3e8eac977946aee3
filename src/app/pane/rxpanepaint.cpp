// Painting the receive pane: only the rows in view, the selection and the blinking caret.
#include "app/kit/localetext.h"
#include "app/pane/bandedstyle.h"
#include "app/pane/rxpane.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Control characters (only a paste can bring them) show as blanks, the soft hyphen, which text
// drawing would hide, as a hyphen, and a byte that is no character as a replacement mark.
char32_t shownCode(char32_t code) {
    if (code == kNotAChar)
        return QChar::ReplacementCharacter;
    if (code < 0x20 || (code >= 0x7F && code < 0xA0))
        return U' ';
    return code == 0xAD ? U'-' : code;
}

// A row whose characters all take one cell each, as received data does: one QChar per byte.
QString cellText(const RxPaneLayout &layout, std::size_t from, std::size_t to) {
    QString shown(static_cast<qsizetype>(to - from), Qt::Uninitialized);
    QChar *out = shown.data();
    const bool ascii = layout.encoding().isUtf8(); // so each byte is its own code
    for (std::size_t pos = from; pos < to; ++pos) {
        const char32_t code =
            ascii ? static_cast<unsigned char>(layout.text()[pos]) : layout.charAt(pos).code;
        *out++ = QChar(static_cast<char16_t>(shownCode(code)));
    }
    return shown;
}

} // namespace

void RxPane::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    painter.setFont(m_cellFont);
    const QRect area = event->rect();
    const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
    // In bands one row high, or a style band high below the last row (see BandedStyle).
    const auto fillBand = [&](int top, int height) {
        painter.fillRect(QRect(area.left(), top, area.width(), height), background);
    };
    const std::size_t first = firstVisibleRow();
    const std::size_t rows = rowCount();
    int y = std::max(area.top(), 0) / m_rowHeight * m_rowHeight;
    for (std::size_t row = first + static_cast<std::size_t>(y / m_rowHeight);
         row < rows && y <= area.bottom(); ++row, y += m_rowHeight)
        paintRow(painter, row, QRect(area.left(), y, area.width(), m_rowHeight));
    for (y = std::max(y, area.top()); y <= area.bottom(); y += BandedStyle::kBandHeight)
        fillBand(y, std::min(BandedStyle::kBandHeight, area.bottom() + 1 - y));
    if (hasFocus() && m_caretShown)
        painter.fillRect(caretRect(), palette().color(QPalette::Text));
}

void RxPane::restartBlink() {
    m_caretShown = true;
    const int period = QApplication::cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        m_blink.start(period, this);
    else
        m_blink.stop();
}

void RxPane::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    updateView();
}

void RxPane::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    restartBlink();
    updateView();
}

void RxPane::timerEvent(QTimerEvent *event) {
    if (m_refreshPace.isTimer(event)) {
        refreshView(true);
        return;
    }
    if (event->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    updateView(caretRect());
}

void RxPane::paintRow(QPainter &painter, std::size_t row, const QRect &band) const {
    const int y = band.top();
    const std::size_t start = m_layout.rowStart(row);
    const std::size_t end = m_layout.rowEnd(row);
    const int baseline = y + m_ascent;
    const std::size_t selFrom = std::clamp(selectionStart(), start, end);
    const std::size_t selTo = std::clamp(selectionEnd(), start, end);
    const int selA = m_layout.columnOf(row, selFrom);
    const int selB = m_layout.columnOf(row, selTo);
    const int cells = m_layout.columnOf(row, end);
    // A selected line break shows as one highlighted cell after the row's text.
    const int highlightEnd =
        (m_layout.rowEndsLine(row) && selectionStart() <= end && selectionEnd() >= end + 2)
            ? cells + 1
            : selB;
    const bool cellsAreBytes =
        m_layout.encoding().bytesAreCells(std::string_view(text()).substr(start, end - start));
    const bool cellGlyphs = cellsAreBytes && glyphsOfRow(start, end);
    // Tiles cover the whole row, background and all.
    if (cellGlyphs && selA >= highlightEnd && paintRowFromTiles(painter, cells, y))
        return;
    painter.fillRect(band, viewport()->palette().brush(viewport()->backgroundRole()));
    if (selA < highlightEnd)
        painter.fillRect(QRectF(kMarginX + selA * m_cellWidth, y,
                                (highlightEnd - selA) * m_cellWidth, m_rowHeight),
                         palette().color(QPalette::Highlight));
    const QColor plain = palette().color(QPalette::Text);
    const QColor highlighted = palette().color(QPalette::HighlightedText);

    if (!cellsAreBytes) {
        // Each character is drawn in its own cells, its marks with it, so wide characters keep
        // the columns behind them in place and right-to-left text stays in its stored order.
        int column = 0;
        for (std::size_t pos = start; pos < end;) {
            const std::size_t first = pos;
            const PaneChar c = m_layout.charAt(pos);
            QString glyph;
            appendCharacter(glyph, shownCode(c.code));
            for (pos += c.size; pos < end; pos += m_layout.charAt(pos).size) {
                const PaneChar mark = m_layout.charAt(pos);
                if (mark.cells != 0 || mark.code == kNotAChar)
                    break;
                appendCharacter(glyph, mark.code);
            }
            painter.setPen(first >= selFrom && first < selTo ? highlighted : plain);
            painter.drawText(QPointF(kMarginX + column * m_cellWidth, baseline), glyph);
            column += c.cells;
        }
        return;
    }

    if (cellGlyphs) {
        // The cell font's own glyphs, placed cell by cell: no shaping and no font lookup.
        const auto drawCells = [&](int fromCell, int toCell) {
            if (fromCell >= toCell)
                return;
            m_glyphRun.setRawData(m_rowGlyphs.data() + fromCell, m_cellPositions.data() + fromCell,
                                  toCell - fromCell);
            painter.drawGlyphRun(QPointF(0, baseline), m_glyphRun);
        };
        painter.setPen(plain);
        drawCells(0, selA);
        drawCells(selB, cells);
        painter.setPen(highlighted);
        drawCells(selA, selB);
        return;
    }

    const QString shown = cellText(m_layout, start, end);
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
    painter.setPen(plain);
    drawCells(0, selA);
    drawCells(selB, cells);
    painter.setPen(highlighted);
    drawCells(selA, selB);
}

bool RxPane::paintRowFromTiles(QPainter &painter, int cells, int y) const {
    const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
    if (viewport()->devicePixelRatioF() != 1 || background.style() != Qt::SolidPattern)
        return false; // tiles are made for one pixel per point on a plain background
    const QColor ink = palette().color(QPalette::Text);
    const int tileWidth = qCeil(m_cellWidth) + 1;
    if (background.color() != m_tileBackground || ink != m_tileInk || tileWidth != m_tileWidth) {
        m_tileMade.clear(); // made in other colours or another size
        m_tileBackground = background.color();
        m_tileInk = ink;
        m_tileWidth = tileWidth;
    }
    const int width = viewport()->width();
    if (m_rowImage.width() != width || m_rowImage.height() != m_rowHeight)
        m_rowImage = QImage(width, m_rowHeight, QImage::Format_RGB32);
    // The bits taken once: scanLine() checks for sharing on every call.
    auto *const rowBits = reinterpret_cast<quint32 *>(m_rowImage.bits());
    const auto rowPixels = static_cast<std::size_t>(m_rowImage.bytesPerLine() / 4);
    const quint32 paper = m_tileBackground.rgb();
    const auto fillColumns = [&](int from, int to) {
        for (int line = 0; line < m_rowHeight; ++line)
            std::fill(rowBits + line * rowPixels + from, rowBits + line * rowPixels + to, paper);
    };
    int filled = 0; // the row's pixels left of this are drawn
    for (int cell = 0; cell < cells; ++cell) {
        const qreal x = kMarginX + cell * m_cellWidth;
        int left = qFloor(x);
        int phase = qRound((x - left) * kTilePhases);
        if (phase == kTilePhases) {
            ++left;
            phase = 0;
        }
        const int copied = std::min(tileWidth, width - left);
        if (copied <= 0)
            break;
        if (left > filled)
            fillColumns(filled, left);
        const quint32 *from = cellTile(static_cast<std::size_t>(cell), phase);
        quint32 *to = rowBits + left;
        if (m_tileStride == kTileLine && left + kTileLine <= width) {
            // A copy of known size is a few vector moves, not a call per line; the tile's
            // padding, background, lies where the next cell's tile goes anyway.
            for (int line = 0; line < m_rowHeight; ++line, to += rowPixels, from += kTileLine)
                std::memcpy(to, from, sizeof(quint32) * kTileLine);
            filled = left + kTileLine;
        } else {
            for (int line = 0; line < m_rowHeight; ++line, to += rowPixels, from += m_tileStride)
                std::memcpy(to, from, sizeof(quint32) * static_cast<std::size_t>(copied));
            filled = left + copied;
        }
    }
    if (filled < width)
        fillColumns(filled, width);
    painter.drawImage(QPoint(0, y), m_rowImage);
    return true;
}

const quint32 *RxPane::cellTile(std::size_t cell, int phase) const {
    if (m_tileMade.empty()) {
        m_tileStride = std::max(m_tileWidth, kTileLine);
        m_tileMade.assign(m_cellGlyphs.size() * kTilePhases, false);
        m_tilePixels.assign(m_tileMade.size() * static_cast<std::size_t>(m_tileStride) *
                                static_cast<std::size_t>(m_rowHeight),
                            m_tileBackground.rgb());
    }
    const std::size_t tilePixels = static_cast<std::size_t>(m_tileStride) * m_rowHeight;
    const std::size_t index = m_rowCodes[cell] * kTilePhases + static_cast<std::size_t>(phase);
    quint32 *const pixels = m_tilePixels.data() + index * tilePixels;
    if (!m_tileMade[index]) {
        QImage tile(reinterpret_cast<uchar *>(pixels), m_tileWidth, m_rowHeight, m_tileStride * 4,
                    QImage::Format_RGB32);
        tile.fill(m_tileBackground);
        QPainter tilePainter(&tile);
        tilePainter.setPen(m_tileInk);
        const QPointF at(static_cast<qreal>(phase) / kTilePhases, 0);
        const quint32 glyph = m_rowGlyphs[cell];
        QGlyphRun one = m_glyphRun;
        one.setRawData(&glyph, &at, 1);
        tilePainter.drawGlyphRun(QPointF(0, m_ascent), one);
        m_tileMade[index] = true;
    }
    return pixels;
}

void RxPane::updateCellGlyphs() {
    // What the cell font itself holds of the first 256 codes, found once: received data is
    // drawn from this table. A code it lacks (0) leaves its rows to text drawing and Qt's
    // font fallback.
    m_glyphRun.setRawFont(QRawFont::fromFont(m_cellFont));
    std::array<QChar, 256> codes;
    for (std::size_t code = 0; code < codes.size(); ++code)
        codes[code] = QChar(static_cast<char16_t>(code));
    int found = static_cast<int>(m_cellGlyphs.size());
    m_cellGlyphs.fill(0);
    if (m_glyphRun.rawFont().isValid())
        m_glyphRun.rawFont().glyphIndexesForChars(codes.data(), static_cast<int>(codes.size()),
                                                  m_cellGlyphs.data(), &found);
    m_cellPositions.clear();
    m_tileMade.clear();
}

bool RxPane::glyphsOfRow(std::size_t from, std::size_t to) const {
    const auto cells = static_cast<std::size_t>(std::max(m_layout.columns(), 1));
    if (to - from > cells)
        return false;
    if (m_cellPositions.size() < cells) {
        m_cellPositions.resize(cells);
        for (std::size_t i = 0; i < cells; ++i)
            m_cellPositions[i] = QPointF(kMarginX + static_cast<qreal>(i) * m_cellWidth, 0);
    }
    m_rowGlyphs.resize(cells);
    m_rowCodes.resize(cells);
    const bool ascii = m_layout.encoding().isUtf8();
    for (std::size_t pos = from; pos < to; ++pos) {
        const char32_t code = shownCode(ascii ? static_cast<unsigned char>(m_layout.text()[pos])
                                              : m_layout.charAt(pos).code);
        const quint32 glyph = code < m_cellGlyphs.size() ? m_cellGlyphs[code] : 0;
        if (glyph == 0)
            return false;
        m_rowGlyphs[pos - from] = glyph;
        m_rowCodes[pos - from] = static_cast<std::uint8_t>(code);
    }
    return true;
}
