// The keyboard in the receive pane: typing, deleting, undoing, moving the caret, selecting, the
// clipboard, and input methods.
#include "app/kit/localetext.h"
#include "app/pane/rxpane.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Turns key presses and input method commits into caret moves and text changes. A key is first
// offered to event(), which claims it from window shortcuts; keyPressEvent() then tries commands,
// moves, the edit keys and plain typing, in that order. The selection lies between m_anchor and
// m_caret, byte offsets that are equal when nothing is selected. User changes go through
// replaceSelection(), which records each one in m_undo, and undo() takes them back from the newest
// on.
enum class Move {
    NextChar,
    PreviousChar,
    NextWord,
    PreviousWord,
    NextLine,
    PreviousLine,
    NextPage,
    PreviousPage,
    StartOfLine,
    EndOfLine,
    StartOfDocument,
    EndOfDocument,
};

// The same move is listed with and without extend; with it the anchor stays put and the selection
// grows or shrinks.
struct MoveKey {
    QKeySequence::StandardKey key;
    Move move;
    bool extend;
};

// Both event() and handleMoveKey() search this table, so a key added here is claimed and handled
// alike.
constexpr std::array kMoveKeys{
    MoveKey{QKeySequence::MoveToNextChar, Move::NextChar, false},
    MoveKey{QKeySequence::SelectNextChar, Move::NextChar, true},
    MoveKey{QKeySequence::MoveToPreviousChar, Move::PreviousChar, false},
    MoveKey{QKeySequence::SelectPreviousChar, Move::PreviousChar, true},
    MoveKey{QKeySequence::MoveToNextWord, Move::NextWord, false},
    MoveKey{QKeySequence::SelectNextWord, Move::NextWord, true},
    MoveKey{QKeySequence::MoveToPreviousWord, Move::PreviousWord, false},
    MoveKey{QKeySequence::SelectPreviousWord, Move::PreviousWord, true},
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

// Keep in step with handleCommandKey(): a key listed only here would be claimed but not run, and
// one missing here could lose to a window shortcut.
constexpr std::array kCommandKeys{QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                  QKeySequence::Paste, QKeySequence::Undo};

// Modifiers are not looked at. The keys must match the switch in keyPressEvent().
bool isEditKey(const QKeyEvent *event) {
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

// What a word move steps over: a run of one kind, then the spaces behind it.
enum class Kind { Space, Word, Other, LineBreak };

// Needs pos below the text's length and at the start of a character. '\r' stands for the whole
// line break.
Kind kindAt(const RxPaneLayout &layout, std::size_t pos) {
    const char byte = layout.text()[pos];
    if (byte == '\r')
        return Kind::LineBreak;
    if (byte == ' ' || byte == '\t')
        return Kind::Space;
    const char32_t code = layout.charAt(pos).code;
    // A byte that forms no character counts as Other, so it ends a word.
    const bool word = code != kNotAChar && (code == U'_' || QChar::isLetterOrNumber(code));
    return word ? Kind::Word : Kind::Other;
}

} // namespace

// In "ab  cd" a move from 0 passes the word to 2, then the spaces to 4. From 2 only the spaces are
// passed, which also gives 4.
std::size_t RxPane::nextWordStart(std::size_t pos) const {
    const std::size_t size = length();
    if (pos >= size)
        return size;
    const Kind kind = kindAt(m_layout, pos);
    // A line break is a stop of its own, so one move crosses at most one break.
    if (kind == Kind::LineBreak)
        return m_layout.nextStop(pos);
    while (kind != Kind::Space && pos < size && kindAt(m_layout, pos) == kind)
        pos = m_layout.nextStop(pos);
    while (pos < size && kindAt(m_layout, pos) == Kind::Space)
        pos = m_layout.nextStop(pos);
    return pos;
}

// Mirrors nextWordStart() by looking at the character before pos: spaces first, then one run. In
// "ab  cd" offset 6 leads to 4, and 4 to 0.
std::size_t RxPane::previousWordStart(std::size_t pos) const {
    const std::size_t from = pos;
    while (pos > 0 && kindAt(m_layout, m_layout.previousStop(pos)) == Kind::Space)
        pos = m_layout.previousStop(pos);
    if (pos == 0)
        return 0;
    const Kind kind = kindAt(m_layout, m_layout.previousStop(pos));
    // A break is crossed only when the move starts right behind it. In "ab\r\n  cd" a move from 6
    // skips the spaces and stops at 4, the start of the line; the next one goes from 4 to 2.
    if (kind == Kind::LineBreak)
        return pos == from ? m_layout.previousStop(pos) : pos;
    while (pos > 0 && kindAt(m_layout, m_layout.previousStop(pos)) == kind)
        pos = m_layout.previousStop(pos);
    return pos;
}

// In "foo bar" offset 3 is the space, but a word ends there, so pos becomes 2 and 0 to 3 is
// selected. At the end of the text with no word before it, the selection stays as it was.
void RxPane::selectWordAt(std::size_t pos) {
    const std::size_t size = length();
    const auto isWord = [this, size](std::size_t at) {
        return at < size && kindAt(m_layout, at) == Kind::Word;
    };
    if (!isWord(pos) && pos > 0 && isWord(m_layout.previousStop(pos)))
        pos = m_layout.previousStop(pos); // a click on the right half of a word's last character
    if (pos >= size)
        return;
    std::size_t from = pos;
    std::size_t to = m_layout.nextStop(pos); // one character, or a whole line break
    if (isWord(pos)) {
        while (from > 0 && isWord(m_layout.previousStop(from)))
            from = m_layout.previousStop(from);
        while (isWord(to))
            to = m_layout.nextStop(to);
    }
    // The anchor is set first because setCaret() with extend leaves it alone, which puts the caret
    // at the word's end.
    m_anchor = from;
    setCaret(to, true);
}

// Without keepControls, tabs and line breaks go too. The result can be empty, which callers must
// check before replacing a selection.
std::string RxPane::toPaneBytes(const QString &text, bool keepControls) const {
    QString kept = text;
    if (!keepControls) {
        kept.removeIf([](QChar c) {
            const char16_t code = c.unicode();
            return code < 0x20 || (code >= 0x7F && code < 0xA0);
        });
    }
    return toLocaleBytes(kept, m_layout.encoding());
}

// Shift is allowed, since it is part of ordinary typing. A key whose text is only control
// characters, such as Tab, does not count.
bool RxPane::typesText(const QKeyEvent *event) const {
    const auto mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !event->text().isEmpty() && mods == Qt::NoModifier &&
           !toPaneBytes(event->text(), false).empty();
}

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
            // Accepting the override makes Qt deliver the key as an ordinary key press; nothing is
            // edited yet.
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void RxPane::keyPressEvent(QKeyEvent *event) {
    // These go first because a platform may bind an edit key with a modifier to a command, as
    // Shift+Delete is to Cut on Windows.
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
        // Not marked as typed, so each line break is an undo step of its own and ends the run of
        // typing before it.
        replaceSelection("\r\n");
        return;
    default:
        break;
    }
    if (typesText(event)) {
        insertTyped(event->text());
        return;
    }
    event->ignore();
}

// True means the key matched, even if the command had nothing to do, so it is not tried as
// anything else.
bool RxPane::handleCommandKey(QKeyEvent *event) {
    if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::Undo))
        undo();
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
    const bool extend = found->extend;
    // A plain step left or right with a selection only drops it: with 2 to 5 selected, right goes
    // to 5 and left to 2. Other moves start from the caret.
    const bool collapse = !extend && m_caret != m_anchor;
    switch (found->move) {
    case Move::NextChar:
        setCaret(collapse ? selectionEnd() : m_layout.nextStop(m_caret), extend);
        break;
    case Move::PreviousChar:
        setCaret(collapse ? selectionStart() : m_layout.previousStop(m_caret), extend);
        break;
    case Move::NextWord:
        setCaret(nextWordStart(m_caret), extend);
        break;
    case Move::PreviousWord:
        setCaret(previousWordStart(m_caret), extend);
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
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
        moveVertically(rows, extend);
        break;
    }
    case Move::StartOfLine: {
        const Spot spot = spotInRow(caretCell().row, 0);
        setCaret(spot.pos, extend, spot.atRowEnd);
        break;
    }
    case Move::EndOfLine: {
        // The huge column asks for the row's end. Where a line wraps, that offset is also the next
        // row's start, so atRowEnd keeps the caret on this row.
        const Spot spot = spotInRow(caretCell().row, INT_MAX);
        setCaret(spot.pos, extend, spot.atRowEnd);
        break;
    }
    case Move::StartOfDocument:
        setCaret(0, extend);
        break;
    case Move::EndOfDocument:
        setCaret(length(), extend);
        break;
    }
    return true;
}

// Keeps the column aimed for, so a caret going from column 30 through a short row returns to 30 on
// a longer one. A negative m_goalColumn means none is set. Moves past the first or last row go to
// the start or end of the text.
void RxPane::moveVertically(long rows, bool extend) {
    const Cell cell = caretCell();
    const int goal = m_goalColumn >= 0 ? m_goalColumn : cell.column;
    const long lastRow = static_cast<long>(rowCount()) - 1;
    const long target = static_cast<long>(cell.row) + rows;
    if (target < 0) {
        setCaret(0, extend);
    } else if (target > lastRow) {
        setCaret(length(), extend);
    } else {
        const Spot spot = spotInRow(static_cast<std::size_t>(target), goal);
        setCaret(spot.pos, extend, spot.atRowEnd);
    }
    // Set after setCaret(), so the goal holds for the next vertical move whatever that call did to
    // it.
    m_goalColumn = goal;
}

void RxPane::insertTyped(const QString &typed) {
    const std::string bytes = toPaneBytes(typed, false);
    // Empty bytes would delete the selection without putting anything in its place.
    if (!bytes.empty())
        replaceSelection(bytes, true);
}

// With no selection this is a plain insertion, and with empty bytes a deletion. The removed text
// must be copied before the layout changes.
void RxPane::replaceSelection(std::string_view bytes, bool typed) {
    const std::size_t from = selectionStart();
    std::string removed = selectedText();
    const std::size_t end = m_layout.replace(from, selectionEnd(), bytes);
    notifyTextChange(from, removed, end - from);
    // Read back from the text, so undo() later compares with what is stored there.
    std::string inserted = text().substr(from, end - from);
    Edit *last = m_undo.empty() ? nullptr : &m_undo.back();
    // Typing that continues where the last typed edit ended joins it: "a" at 10 and then "b" at 11
    // become one edit "ab", since 10 + 1 is 11. Typing over a selection starts a new edit, which
    // later characters can join.
    if (typed && removed.empty() && last && last->typed &&
        last->from + last->inserted.size() == from)
        last->inserted += inserted;
    else
        m_undo.push_back({from, std::move(removed), std::move(inserted), typed});
    updateScrollBar();
    setCaret(end, false);
    emit textEdited();
}

// Works on the layout directly and records nothing, so an undo cannot itself be undone.
void RxPane::undo() {
    if (m_undo.empty())
        return;
    const Edit edit = std::move(m_undo.back());
    m_undo.pop_back();
    // Received text only ever lands behind the user's edits, so their offsets still hold; the
    // check guards against an edit path that forgot to record itself.
    if (text().compare(edit.from, edit.inserted.size(), edit.inserted) != 0) {
        // Older edits rest on the same offsets, so the whole history is dropped and the text is
        // left alone.
        m_undo.clear();
        return;
    }
    // If "ab" replaced "xyz" at 10, the range 10 to 12 becomes "xyz" again and the caret goes to
    // 13.
    const std::size_t end =
        m_layout.replace(edit.from, edit.from + edit.inserted.size(), edit.removed);
    notifyTextChange(edit.from, edit.inserted, end - edit.from);
    updateScrollBar();
    setCaret(end, false);
    emit textEdited();
}

// With nothing selected, the character before the caret is selected first, so both cases share one
// path. A line break goes as a whole.
void RxPane::removeBackward() {
    if (m_caret == m_anchor)
        m_anchor = m_layout.previousStop(m_caret);
    removeSelection();
}

void RxPane::removeForward() {
    if (m_caret == m_anchor)
        m_anchor = m_layout.nextStop(m_caret);
    removeSelection();
}

// Without this check, an empty edit would be recorded and textEdited() emitted for no change.
void RxPane::removeSelection() {
    if (m_caret != m_anchor)
        replaceSelection({});
}

void RxPane::copy() const {
    if (m_caret != m_anchor)
        QGuiApplication::clipboard()->setText(characters(selectionStart(), selectionEnd()));
}

void RxPane::cut() {
    if (m_caret == m_anchor)
        return;
    // Must come before the replacement, which takes the selected text away.
    copy();
    replaceSelection({});
}

void RxPane::paste() {
    // Controls are kept so that line breaks and tabs survive. The paste is one undo step, and a
    // clipboard without text leaves the selection in place.
    const std::string bytes = toPaneBytes(QGuiApplication::clipboard()->text(), true);
    if (!bytes.empty())
        replaceSelection(bytes);
}

void RxPane::inputMethodEvent(QInputMethodEvent *event) {
    // Committed text takes the path of typed keys, so it joins their undo step and loses its
    // control characters.
    insertTyped(event->commitString());
    event->accept();
}

QVariant RxPane::inputMethodQuery(Qt::InputMethodQuery query) const {
    const Cell cell = caretCell();
    const std::size_t rowStart = m_layout.rowStart(cell.row);
    const std::size_t rowEnd = m_layout.rowEnd(cell.row);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImFont:
        return m_cellFont;
    case Qt::ImCursorRectangle:
        // Input methods expect widget coordinates, while the caret's rectangle is relative to the
        // viewport.
        return caretRect().translated(viewport()->pos());
    // The surrounding text is the caret's row; positions count its characters.
    case Qt::ImCursorPosition:
        // Counted in QString units rather than bytes: behind a two-byte "é" at the row's start the
        // position is 1.
        return static_cast<int>(characters(rowStart, m_caret).size());
    case Qt::ImAnchorPosition:
        // An anchor outside the row is moved to its nearer edge: for a row from 10 to 20, an
        // anchor at 4 gives position 0.
        return static_cast<int>(
            characters(rowStart, std::clamp(m_anchor, rowStart, rowEnd)).size());
    case Qt::ImSurroundingText:
        return characters(rowStart, rowEnd);
    case Qt::ImCurrentSelection:
        return characters(selectionStart(), selectionEnd());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
