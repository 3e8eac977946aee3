// The receive pane as a screen reader sees it: editable text with a caret and a selection.
#include "app/kit/localetext.h"
#include "app/pane/rxpane.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <climits>

namespace {

RxPane::TextChangeProbe g_textChangeProbe = nullptr;

// Qt's accessibility offsets are int, so a larger position is held at INT_MAX instead of wrapping
// to a negative one.
int toOffset(std::size_t pos) {
    return static_cast<int>(std::min<std::size_t>(pos, INT_MAX));
}

// Keeps no copy of the text, caret or selection: every query asks the pane anew, with character
// offsets turned into byte positions on the way in and back on the way out.
class RxPaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit RxPaneAccessible(RxPane *pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return pane()->characters(0, pane()->length());
        return QAccessibleWidget::text(kind);
    }

    void selection(int index, int *startOffset, int *endOffset) const override {
        const bool any = index == 0 && selectionCount() == 1;
        *startOffset = any ? offsetOf(pane()->selectionStart()) : 0;
        *endOffset = any ? offsetOf(pane()->selectionEnd()) : 0;
    }
    int selectionCount() const override {
        return pane()->selectionStart() == pane()->selectionEnd() ? 0 : 1;
    }
    // The pane has one selection, so adding another replaces it.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    // Anchor and caret both land on the present caret, which leaves the text alone but scrolls the
    // caret into view.
    void removeSelection(int) override {
        pane()->setSelection(pane()->caretPosition(), pane()->caretPosition());
    }
    void setSelection(int, int startOffset, int endOffset) override {
        // The caret goes to the end offset, so a start greater than the end selects backward.
        pane()->setSelection(clamped(startOffset), clamped(endOffset));
    }

    int cursorPosition() const override { return offsetOf(pane()->caretPosition()); }
    void setCursorPosition(int position) override {
        pane()->setSelection(clamped(position), clamped(position));
    }

    QString text(int startOffset, int endOffset) const override {
        const std::size_t from = clamped(startOffset);
        // A reversed range gives an empty string: from 5 to 2 is read as 5 to 5.
        const std::size_t to = std::max(from, clamped(endOffset));
        return pane()->characters(from, to);
    }
    int characterCount() const override { return offsetOf(pane()->length()); }

    QRect characterRect(int offset) const override {
        const QRect rect = pane()->characterRect(clamped(offset));
        return rect.translated(pane()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override {
        return offsetOf(pane()->positionAt(pane()->viewport()->mapFromGlobal(point)));
    }

    // The view follows the caret, so scrolling moves it and drops the selection.
    void scrollToSubstring(int startIndex, int) override { setCursorPosition(startIndex); }
    QString attributes(int offset, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    [[nodiscard]] RxPane *pane() const { return static_cast<RxPane *>(widget()); }
    // Offsets count characters; the pane's positions count bytes.
    [[nodiscard]] int offsetOf(std::size_t pos) const {
        return toOffset(pane()->characterOffset(pos));
    }
    // Negative offsets become 0 before the cast, which would otherwise turn -1 into a huge
    // position. The pane then steps back to a place where a caret may stand, never between CR and
    // LF.
    [[nodiscard]] std::size_t clamped(int offset) const {
        return pane()->positionOfCharacter(static_cast<std::size_t>(std::max(offset, 0)));
    }
};

QAccessibleInterface *rxPaneAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String("RxPane") && object && object->isWidgetType())
        return new RxPaneAccessible(static_cast<RxPane *>(object));
    // Null tells Qt that this factory doesn't serve the object, so it goes on looking elsewhere.
    return nullptr;
}

} // namespace

void RxPane::installAccessibility() {
    // Every pane's constructor comes here, but a static's initialiser runs once, so the factory is
    // registered once per process.
    static const bool installed = [] {
        QAccessible::installFactory(rxPaneAccessible);
        return true;
    }();
    (void)installed;
}

// Call it after the layout has changed: the removed bytes are passed in because they are gone,
// while the inserted ones are read from the new text. If 10 bytes end in one byte of a cut
// character and grow to 12, from is 9, one byte is removed and 3 are inserted.
void RxPane::notifyTextChange(std::size_t from, const std::string &removed,
                              std::size_t insertedSize) {
    // Building the event copies text, so it is left out unless a screen reader listens.
    if (!QAccessible::isActive() && !g_textChangeProbe)
        return;
    QAccessibleTextUpdateEvent changed(this, toOffset(characterOffset(from)),
                                       fromLocaleBytes(removed, m_layout.encoding()),
                                       characters(from, from + insertedSize));
    if (g_textChangeProbe)
        g_textChangeProbe(changed);
    QAccessible::updateAccessibility(&changed);
}

void RxPane::setTextChangeProbe(TextChangeProbe probe) {
    g_textChangeProbe = probe;
}
