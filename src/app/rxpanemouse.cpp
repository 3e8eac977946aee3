// The mouse in the receive pane: placing the caret, drag and double-click selection, the
// context menu.
#include "rxpane.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Turns mouse events in the receive pane into moves of the caret and the anchor, with text offsets
// found by spotAt. A left press starts a drag, moves extend the selection while the button is
// held, and the release ends the drag and offers the selected text to the platform's selection
// clipboard where there is one. A double click selects a word instead. The selection is the span
// between anchor and caret, so it is empty when the two are equal.
bool isWordByte(char c) {
    return c == '_' || QChar(static_cast<unsigned char>(c)).isLetterOrNumber();
}

} // namespace

void RxPane::selectWordAt(std::size_t pos) {
    const std::string &bytes = text();
    // In "ab cd" a click at offset 2 finds the space, steps back to 1 and selects "ab". The same
    // step lets a click at the very end of the text take its last word.
    if ((pos >= bytes.size() || !isWordByte(bytes[pos])) && pos > 0 && isWordByte(bytes[pos - 1]))
        --pos; // a click on the right half of a word's last character
    if (pos >= bytes.size())
        return;
    std::size_t from = pos;
    std::size_t to = pos + 1;
    if (isWordByte(bytes[pos])) {
        while (from > 0 && isWordByte(bytes[from - 1]))
            --from;
        while (to < bytes.size() && isWordByte(bytes[to]))
            ++to;
    } else if (bytes[pos] == '\r') {
        // A line break takes two bytes, and both are selected together.
        to = pos + 2;
    }
    // The anchor is placed first, because the caret then moves with the extend flag set, as it
    // does in a drag.
    m_anchor = from;
    setCaret(to, true);
}

void RxPane::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Spot spot = spotAt(event->position().toPoint());
    setCaret(spot.pos, event->modifiers() & Qt::ShiftModifier, spot.atRowEnd);
    m_dragging = true;
}

void RxPane::mouseMoveEvent(QMouseEvent *event) {
    // Dragging above or below the view scrolls it a row per move, since the spot lies outside.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const Spot spot = spotAt(event->position().toPoint());
    setCaret(spot.pos, true, spot.atRowEnd);
}

void RxPane::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (m_caret != m_anchor && clipboard->supportsSelection())
        clipboard->setText(QString::fromLatin1(selectedText()), QClipboard::Selection);
}

void RxPane::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    selectWordAt(spotAt(event->position().toPoint()).pos);
    // No drag follows a double click, so a move before the release leaves the word selected.
    m_dragging = false;
}

void RxPane::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("&Copy"), this, &RxPane::copy);
    copyAction->setEnabled(m_caret != m_anchor);
    QAction *pasteAction = menu.addAction(tr("&Paste"), this, &RxPane::paste);
    pasteAction->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &RxPane::selectAll);
    menu.exec(event->globalPos());
}
