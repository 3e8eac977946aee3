// The receive pane: a byte-string text view in the locale's characters that stays fast with one
// 100K-character line.
#pragma once

#include "app/kit/drawpace.h"
#include "core/rxpanelayout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPointF>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PaneScrollBar;
class QAccessibleTextUpdateEvent;
class QMenu;

class RxPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RxPane(QWidget *parent = nullptr);

    // The stored bytes, which the count, the bound and the files are about; every line break is
    // CR LF and counts two.
    [[nodiscard]] const std::string &text() const;
    [[nodiscard]] std::size_t length() const;

    // How the bytes are shown, and what typed characters become: the locale's encoding unless
    // set otherwise.
    void setEncoding(const PaneEncoding &encoding);

    // Bytes as characters, for the clipboard, screen readers and input methods, with offsets as
    // they count characters.
    [[nodiscard]] QString characters(std::size_t from, std::size_t to) const;
    [[nodiscard]] std::size_t characterOffset(std::size_t pos) const;
    [[nodiscard]] std::size_t positionOfCharacter(std::size_t offset) const;

    // Both apply the line-break rule (a lone CR or a lone LF becomes CR LF).
    void setText(std::string_view text);
    void appendText(std::string_view text); // repaint deferred to the event loop
    void clear();
    // Raised whenever the program sets the whole text, the pane emptied at its bound among
    // them: positions taken before point into text that is gone.
    [[nodiscard]] std::uint64_t textGeneration() const { return m_textGeneration; }

    // Caret at the end, nothing selected, scrolled into view.
    void moveCaretToEnd();
    // The same while the view shows the last row; scrolled away, the user is reading back, so
    // the rows shown, the caret and the selection stay where they are.
    void followEnd();
    [[nodiscard]] std::size_t caretPosition() const;

    [[nodiscard]] std::size_t selectionStart() const;
    [[nodiscard]] std::size_t selectionEnd() const;
    [[nodiscard]] std::string selectedText() const;
    void selectAll();
    // The caret ends at caret, the selection reaching back (or on) to anchor; scrolled into view.
    void setSelection(std::size_t anchor, std::size_t caret);

    // Between text positions and viewport coordinates.
    [[nodiscard]] QRect characterRect(std::size_t pos) const;
    [[nodiscard]] std::size_t positionAt(QPoint point) const;

    // The wrap: character cells per row, rows in all, the row shown at the top.
    [[nodiscard]] int columns() const;
    [[nodiscard]] std::size_t rowCount() const;
    [[nodiscard]] std::size_t firstVisibleRow() const;
    [[nodiscard]] int visibleRows() const;

    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Undo, Cut, Copy, Paste, Delete and Select All, each enabled only when it can act; the
    // caller owns the menu.
    [[nodiscard]] QMenu *createStandardContextMenu();
    // Undoes the user's last edit; received text is never undone.
    void undo();
    [[nodiscard]] bool canUndo() const { return !m_undo.empty(); }

    // For tests: is handed every text change a screen reader is told of, whether or not one
    // listens (the offscreen platform has none); nullptr ends it.
    using TextChangeProbe = void (*)(const QAccessibleTextUpdateEvent &change);
    static void setTextChangeProbe(TextChangeProbe probe);

signals:
    // The user changed the text (typing, deleting, cutting, pasting); never sent for the
    // program's own setText, appendText or clear.
    void textEdited();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    static constexpr int kMarginX = 3;

    struct Cell {
        std::size_t row;
        int column;
    };
    struct Spot {
        std::size_t pos;
        bool atRowEnd;
    };
    // One edit of the user's: the bytes at from were removed, and inserted put in their place.
    struct Edit {
        std::size_t from;
        std::string removed;
        std::string inserted;
        bool typed; // consecutive typing is undone as one
    };

    static void installAccessibility();
    void notifyTextChange(std::size_t from, const std::string &removed, std::size_t insertedSize);

    void updateCellFont();
    void rewrapToWidth();
    void updateScrollBar();
    void updateView(); // what the viewport shows changed
    void updateView(const QRect &area);
    void ensureCaretVisible();
    void restartBlink();
    void setCaret(std::size_t pos, bool extend, bool atRowEnd = false);
    void placeCaret(std::size_t pos, bool extend, bool atRowEnd); // without touching the view
    void showCaret();
    void requestViewRefresh(bool followCaret);
    void refreshView(bool byTimer = false);
    [[nodiscard]] Cell caretCell() const;
    [[nodiscard]] bool atLastRow() const;
    void setFollowing(bool following);
    [[nodiscard]] Spot spotInRow(std::size_t row, double column) const;
    [[nodiscard]] Spot spotAt(QPoint point) const;
    [[nodiscard]] QRect cellRect(Cell cell, int width) const;
    [[nodiscard]] QRect caretRect() const;

    // The row at the top of band, its background included.
    void paintRow(QPainter &painter, std::size_t row, const QRect &band) const;
    void updateCellGlyphs();
    // The row's glyphs into m_rowGlyphs; false when the cell font lacks one of them.
    [[nodiscard]] bool glyphsOfRow(std::size_t from, std::size_t to) const;
    // The row of m_rowGlyphs, none selected, put together from cell tiles over the view's
    // whole width and copied in at once; false where tiles do not apply.
    bool paintRowFromTiles(QPainter &painter, int cells, int y) const;
    // The first pixel of the tile's first line; its lines lie m_tileStride pixels apart.
    [[nodiscard]] const quint32 *cellTile(std::size_t cell, int phase) const;

    bool handleCommandKey(QKeyEvent *event);
    bool handleMoveKey(QKeyEvent *event);
    void moveVertically(long rows, bool extend);
    [[nodiscard]] std::string toPaneBytes(const QString &text, bool keepControls) const;
    [[nodiscard]] bool typesText(const QKeyEvent *event) const;
    void insertTyped(const QString &typed);
    void replaceSelection(std::string_view bytes, bool typed = false);
    void removeBackward();
    void removeForward();
    void removeSelection();
    void copy() const;
    void cut();
    void paste();
    [[nodiscard]] std::size_t nextWordStart(std::size_t pos) const;
    [[nodiscard]] std::size_t previousWordStart(std::size_t pos) const;
    void selectWordAt(std::size_t pos);

    PaneScrollBar *m_scrollBar = nullptr; // the vertical one, owned by the scroll area
    RxPaneLayout m_layout;
    std::uint64_t m_textGeneration = 0;
    std::vector<Edit> m_undo; // emptied whenever the program sets the whole text
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    // A caret at a wrap is drawn at the end of the upper row when it got there by End, a click
    // or a vertical move past that row's end; otherwise at the start of the lower row.
    bool m_caretAtRowEnd = false;
    int m_goalColumn = -1; // kept across Up/Down/PageUp/PageDown
    bool m_dragging = false;
    QBasicTimer m_blink;
    bool m_caretShown = true;

    // A steady stream of received text redraws the view a few times a second, not once per
    // chunk: the scroll bar and the buttons lying over the pane cost more than the text.
    // A batch of text ending within 50 ms of the refresh's due time takes it along.
    DrawPace m_refreshPace{250, 50};
    bool m_followCaret = false;
    bool m_following = true; // the view shows the last row, so received text is followed
    bool m_scrollsDrawnByCaller = false; // scrollContentsBy leaves the drawing to its caller

    QFont m_cellFont;
    bool m_uniformCells = true;
    qreal m_cellWidth = 1; // fractional: glyph runs advance by the exact width
    int m_rowHeight = 1;
    int m_ascent = 0;
    // Glyphs of the cell font for codes 0 to 255, and what painting reuses row after row.
    std::array<quint32, 256> m_cellGlyphs{};
    mutable QGlyphRun m_glyphRun;
    mutable std::vector<quint32> m_rowGlyphs;
    mutable std::vector<QPointF> m_cellPositions; // of each column, on the baseline
    mutable std::vector<std::uint8_t> m_rowCodes;
    // Blending a glyph costs twenty times copying its pixels, and received text shows the same
    // few glyphs on the same background over and over: each code at each quarter-pixel phase
    // is drawn once into a tile, and rows are put together from tiles.
    static constexpr int kTilePhases = 4;
    // The tiles' pixels side by side, by code and phase, and which of them are drawn yet: one
    // flat store, so a cell costs its pixels' copy and no image's bookkeeping. Emptied with the
    // font or the colours.
    mutable std::vector<quint32> m_tilePixels;
    mutable std::vector<bool> m_tileMade;
    mutable int m_tileWidth = 0;
    // A tile's line in the store: at least kTileLine pixels, the rest background, so that
    // the common cell sizes are copied in blocks of one known size.
    static constexpr int kTileLine = 16;
    mutable int m_tileStride = kTileLine;
    mutable QColor m_tileBackground;
    mutable QColor m_tileInk;
    mutable QImage m_rowImage;
};
