// The mouse in the receive pane: placing the caret, drag and double-click selection, the
// context menu of an editable text box.
#include "app/pane/rxpane.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

// Turns pointer positions into text offsets with spotAt() and sets the caret there. A left press
// starts a drag by setting m_dragging, moves extend the selection while it is set, and the release
// ends it; Shift on the press extends the existing selection. The context menu calls the same
// editing methods as the keyboard.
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
    // On platforms with a separate mouse selection, such as X11, the dragged text goes there; the
    // ordinary clipboard is untouched.
    if (m_caret != m_anchor && clipboard->supportsSelection())
        clipboard->setText(characters(selectionStart(), selectionEnd()), QClipboard::Selection);
}

void RxPane::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    selectWordAt(spotAt(event->position().toPoint()).pos);
    // Keeps moves with the button still down from dragging the end of the selected word.
    m_dragging = false;
}

QMenu *RxPane::createStandardContextMenu() {
    // Text behind a tab appears in the menu's shortcut column without registering a shortcut, so
    // the key still reaches keyPressEvent().
    const auto withKey = [](const QString &label, QKeySequence::StandardKey key) {
        const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
        return keys.isEmpty() ? label : label + QLatin1Char('\t') + keys;
    };
    // Actions are enabled for the state at this moment, so the menu is built anew each time it
    // opens.
    const bool selected = m_caret != m_anchor;
    auto *menu = new QMenu(this);
    menu->addAction(withKey(tr("&Undo"), QKeySequence::Undo), this, &RxPane::undo)
        ->setEnabled(canUndo());
    menu->addSeparator();
    menu->addAction(withKey(tr("Cu&t"), QKeySequence::Cut), this, &RxPane::cut)
        ->setEnabled(selected);
    menu->addAction(withKey(tr("&Copy"), QKeySequence::Copy), this, &RxPane::copy)
        ->setEnabled(selected);
    menu->addAction(withKey(tr("&Paste"), QKeySequence::Paste), this, &RxPane::paste)
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu->addAction(tr("Delete"), this, &RxPane::removeSelection)->setEnabled(selected);
    menu->addSeparator();
    const bool allSelected = selectionStart() == 0 && selectionEnd() == length();
    menu->addAction(withKey(tr("Select &All"), QKeySequence::SelectAll), this, &RxPane::selectAll)
        ->setEnabled(length() > 0 && !allSelected);
    return menu;
}

void RxPane::contextMenuEvent(QContextMenuEvent *event) {
    // exec() returns once the menu closes. Deleting the menu then also takes it off the pane's
    // children, so it is not deleted twice.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}
