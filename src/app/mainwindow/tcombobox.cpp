// A drop-down list that reports entering it, opening its list and closing it.
#include "app/mainwindow/tcombobox.h"

#include <QFocusEvent>

#include <utility>

void TComboBox::showPopup() {
    m_dropped = true;
    emit droppedDown();
    QComboBox::showPopup();
}

void TComboBox::hidePopup() {
    QComboBox::hidePopup();
    // Qt also hides a list that was never shown; only a real close-up counts.
    if (std::exchange(m_dropped, false))
        emit closedUp();
}

void TComboBox::focusInEvent(QFocusEvent *event) {
    QComboBox::focusInEvent(event);
    // Closing its own list hands the focus back; that is no entering.
    if (event->reason() != Qt::PopupFocusReason)
        emit entered();
}
