// The keyboard in the receive pane: typing, deleting, moving the caret, selecting, the clipboard,
// and input methods.
#include "rxpane.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <climits>

namespace {

enum class Move {
    NextChar,
    PreviousChar,
    NextLine,
    PreviousLine,
    NextPage,
    PreviousPage,
    StartOfLine,
    EndOfLine,
    StartOfDocument,
    EndOfDocument,
};

struct MoveKey {
    QKeySequence::StandardKey key;
    Move move;
    bool extend;
};

// Each move is listed twice, once to move the caret and once to extend the selection. event() and
// handleMoveKey() both read this table, so a new entry is claimed from shortcuts and handled
// alike.
constexpr std::array kMoveKeys{
    MoveKey{QKeySequence::MoveToNextChar, Move::NextChar, false},
    MoveKey{QKeySequence::SelectNextChar, Move::NextChar, true},
    MoveKey{QKeySequence::MoveToPreviousChar, Move::PreviousChar, false},
    MoveKey{QKeySequence::SelectPreviousChar, Move::PreviousChar, true},
    MoveKey{QKeySequence::MoveToNextLine, Move::NextLine, false},
    MoveKey{QKeySequence::SelectNextLine, Move::NextLine, true},
    MoveKey{QKeySequence::MoveToPreviousLine, Move::PreviousLine, false},
    MoveKey{QKeySequence::SelectPreviousLine, Move::PreviousLine, true},
    MoveKey{QKeySequence::MoveToNextPage, Move::NextPage, false},
    MoveKey{QKeySequence::SelectNextPage, Move::NextPage, true},
    MoveKey{QKeySequence::MoveToPreviousPage, Move::PreviousPage, false},
    MoveKey{QKeySequence::SelectPreviousPage, Move::PreviousPage, true},
    MoveKey{QKeySequence::MoveToStartOfLine, Move::StartOfLine, false},
    MoveKey{QKeySequence::SelectStartOfLine, Move::StartOfLine, true},
    MoveKey{QKeySequence::MoveToEndOfLine, Move::EndOfLine, false},
    MoveKey{QKeySequence::SelectEndOfLine, Move::EndOfLine, true},
    MoveKey{QKeySequence::MoveToStartOfDocument, Move::StartOfDocument, false},
    MoveKey{QKeySequence::SelectStartOfDocument, Move::StartOfDocument, true},
    MoveKey{QKeySequence::MoveToEndOfDocument, Move::EndOfDocument, false},
    MoveKey{QKeySequence::SelectEndOfDocument, Move::EndOfDocument, true},
};

// These must stay in step with handleCommandKey(): a key handled there but absent here could be
// taken by a window shortcut first.
constexpr std::array kCommandKeys{QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                  QKeySequence::Paste};

// The pane holds one byte per character: what Latin-1 cannot hold becomes '?'.
std::string toPaneBytes(const QString &text, bool keepControls) {
    std::string bytes;
    // Going through UCS-4 makes a character outside the basic plane one '?' rather than two.
    // U+00E9 becomes the byte 0xE9, while U+20AC becomes '?'.
    for (const char32_t code : text.toUcs4()) {
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        if (control && !keepControls)
            continue;
        bytes += code > 0xFF ? '?' : static_cast<char>(code);
    }
    return bytes;
}

bool typesText(const QKeyEvent *event) {
    // Shift is left out of the mask because it is part of ordinary typing. Keys such as Escape
    // carry only a control character, which toPaneBytes() drops, so they do not count as text.
    const auto mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !event->text().isEmpty() && mods == Qt::NoModifier &&
           !toPaneBytes(event->text(), false).empty();
}

bool isEditKey(const QKeyEvent *event) {
    // The text of these keys is a control character, so typesText() turns them down and they need
    // their own test. The list matches the switch in keyPressEvent().
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

} // namespace

bool RxPane::event(QEvent *event) {
    // Keys the pane uses must reach it even when the window has a shortcut on the same key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool ours =
            typesText(key) || isEditKey(key) ||
            std::any_of(kCommandKeys.begin(), kCommandKeys.end(),
                        [key](auto standard) { return key->matches(standard); }) ||
            std::any_of(kMoveKeys.begin(), kMoveKeys.end(),
                        [key](const MoveKey &move) { return key->matches(move.key); });
        if (ours) {
            // Accepting the override tells Qt to deliver the key as a normal key press instead of
            // triggering the shortcut.
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void RxPane::keyPressEvent(QKeyEvent *event) {
    // Commands and moves go first, and a matched one is consumed even if it changes nothing, such
    // as Copy without a selection.
    if (handleCommandKey(event) || handleMoveKey(event))
        return;
    switch (event->key()) {
    case Qt::Key_Backspace:
        removeBackward();
        return;
    case Qt::Key_Delete:
        removeForward();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        replaceSelection("\r\n");
        return;
    default:
        break;
    }
    if (typesText(event)) {
        insertTyped(event->text());
        return;
    }
    // Ignoring the event lets the parent widget have keys the pane has no use for.
    event->ignore();
}

bool RxPane::handleCommandKey(QKeyEvent *event) {
    if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else
        return false;
    return true;
}

bool RxPane::handleMoveKey(QKeyEvent *event) {
    const auto *found =
        std::find_if(kMoveKeys.begin(), kMoveKeys.end(),
                     [event](const MoveKey &move) { return event->matches(move.key); });
    if (found == kMoveKeys.end())
        return false;
    const std::string &bytes = text();
    const bool extend = found->extend;
    // A plain left or right move with a selection only drops it. With 3 to 7 selected, right goes
    // to 7 and left to 3, whichever end the caret was on.
    const bool collapse = !extend && m_caret != m_anchor;
    const auto pairAt = [&bytes](std::size_t pos) {
        return pos + 1 < bytes.size() && bytes[pos] == '\r' && bytes[pos + 1] == '\n';
    };
    switch (found->move) {
    case Move::NextChar:
        if (collapse)
            setCaret(selectionEnd(), false);
        else if (m_caret < bytes.size())
            setCaret(m_caret + (pairAt(m_caret) ? 2 : 1), extend);
        break;
    case Move::PreviousChar:
        if (collapse)
            setCaret(selectionStart(), false);
        else if (m_caret > 0)
            setCaret(m_caret - (m_caret >= 2 && pairAt(m_caret - 2) ? 2 : 1), extend);
        break;
    case Move::NextLine:
        moveVertically(1, extend);
        break;
    case Move::PreviousLine:
        moveVertically(-1, extend);
        break;
    case Move::NextPage:
    case Move::PreviousPage: {
        // The view turns a page with the caret, which keeps its place on screen.
        const int rows = found->move == Move::NextPage ? visibleRows() : -visibleRows();
        // Scrolling comes before the caret moves; otherwise ensureCaretVisible() would scroll just
        // far enough to show the caret, at the edge of the view.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
        moveVertically(rows, extend);
        break;
    }
    case Move::StartOfLine: {
        // caretCell() honours the row-end flag, so from the end of a wrapped row this goes to the
        // start of that row and not of the next.
        const Spot spot = spotInRow(caretCell().row, 0);
        setCaret(spot.pos, extend, spot.atRowEnd);
        break;
    }
    case Move::EndOfLine: {
        // INT_MAX is clamped to the row's end, and the returned flag keeps the caret drawn there
        // when the row wraps.
        const Spot spot = spotInRow(caretCell().row, INT_MAX);
        setCaret(spot.pos, extend, spot.atRowEnd);
        break;
    }
    case Move::StartOfDocument:
        setCaret(0, extend);
        break;
    case Move::EndOfDocument:
        setCaret(bytes.size(), extend);
        break;
    }
    return true;
}

void RxPane::moveVertically(long rows, bool extend) {
    const Cell cell = caretCell();
    // The column where the vertical run began is kept across short rows: from column 40, a
    // 10-character row puts the caret at 10, and a 60-character row after it puts it back at 40.
    const int goal = m_goalColumn >= 0 ? m_goalColumn : cell.column;
    const long lastRow = static_cast<long>(rowCount()) - 1;
    const long target = static_cast<long>(cell.row) + rows;
    // Moving past the first or last row goes to the very start or end of the text.
    if (target < 0) {
        setCaret(0, extend);
    } else if (target > lastRow) {
        setCaret(length(), extend);
    } else {
        const Spot spot = spotInRow(static_cast<std::size_t>(target), goal);
        setCaret(spot.pos, extend, spot.atRowEnd);
    }
    // This has to follow setCaret(), which resets the goal column through placeCaret().
    m_goalColumn = goal;
}

void RxPane::insertTyped(const QString &typed) {
    const std::string bytes = toPaneBytes(typed, false);
    if (!bytes.empty())
        replaceSelection(bytes);
}

void RxPane::replaceSelection(std::string_view bytes) {
    // Typing, Enter, deleting, cut, paste and input method commits all change the text here. The
    // start and the removed text are taken first, because replace() invalidates what the selection
    // refers to.
    const std::size_t from = selectionStart();
    const std::string removed = selectedText();
    const std::size_t end = m_layout.replace(from, selectionEnd(), bytes);
    // The inserted length comes from the end position the layout returns, not from the size of the
    // bytes passed in.
    notifyTextChange(from, removed, end - from);
    updateScrollBar();
    // The caret follows the scroll range update so that it can be scrolled to in the new rows; the
    // signal goes out last, when text, range and caret agree.
    setCaret(end, false);
    emit textEdited();
}

void RxPane::removeBackward() {
    // Without a selection the anchor is moved back to select what is to be deleted. Line breaks
    // are stored as CR LF, so an LF before the caret means two bytes: in "A\r\nB" position 3
    // selects from 1. At position 0 nothing is selected and no edit is signalled.
    if (m_caret == m_anchor && m_caret > 0) {
        const std::string &bytes = text();
        const bool pair = m_caret >= 2 && bytes[m_caret - 1] == '\n';
        m_anchor = m_caret - (pair ? 2 : 1);
    }
    if (m_caret != m_anchor)
        replaceSelection({});
}

void RxPane::removeForward() {
    const std::string &bytes = text();
    if (m_caret == m_anchor && m_caret < bytes.size())
        m_anchor = m_caret + (bytes[m_caret] == '\r' ? 2 : 1);
    if (m_caret != m_anchor)
        replaceSelection({});
}

void RxPane::copy() const {
    // An empty selection leaves the clipboard as it was. Latin-1 maps each byte to one character,
    // the reverse of toPaneBytes().
    if (m_caret != m_anchor)
        QGuiApplication::clipboard()->setText(QString::fromLatin1(selectedText()));
}

void RxPane::cut() {
    if (m_caret == m_anchor)
        return;
    // The copy must come first, since replaceSelection() removes the selected text.
    copy();
    replaceSelection({});
}

void RxPane::paste() {
    // Unlike typed text, pasted text keeps its control characters, so line breaks and tabs come
    // through. An empty clipboard leaves the selection alone.
    const std::string bytes = toPaneBytes(QGuiApplication::clipboard()->text(), true);
    if (!bytes.empty())
        replaceSelection(bytes);
}

void RxPane::inputMethodEvent(QInputMethodEvent *event) {
    // Committed text takes the same path as typing, so controls are dropped and an empty commit
    // does not delete the selection.
    insertTyped(event->commitString());
    event->accept();
}

QVariant RxPane::inputMethodQuery(Qt::InputMethodQuery query) const {
    const Cell cell = caretCell();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImFont:
        return m_cellFont;
    case Qt::ImCursorRectangle:
        // The caret rectangle is in viewport coordinates and the query is answered in those of the
        // widget, hence the shift.
        return caretRect().translated(viewport()->pos());
    case Qt::ImCursorPosition:
        return cell.column;
    case Qt::ImAnchorPosition:
        // The input method sees only the caret's row, so positions are relative to its start and
        // an anchor elsewhere is clamped to the row. For a row from 80 to 160 with the caret at
        // 100 and the anchor at 30, the cursor is 20 and the anchor 0.
        return static_cast<int>(
            std::clamp(m_anchor, m_layout.rowStart(cell.row), m_layout.rowEnd(cell.row)) -
            m_layout.rowStart(cell.row));
    case Qt::ImSurroundingText: {
        const std::size_t start = m_layout.rowStart(cell.row);
        return QString::fromLatin1(text().substr(start, m_layout.rowEnd(cell.row) - start));
    }
    case Qt::ImCurrentSelection:
        return QString::fromLatin1(selectedText());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
