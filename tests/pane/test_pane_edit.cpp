// What the user does in the pane: typing, Enter, deleting line breaks, moving, the clipboard.
#include "pane_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace {

// Drives the pane with synthetic keys, mouse events and the system clipboard, then checks the
// text, caret and selection it reports. Positions count stored bytes, and a line break is stored
// as CR LF, so it takes up two positions although the caret and the delete keys treat it as one
// step. The steps inside a test build on each other: each key acts on the caret and selection left
// by the one before, which is why many begin with Ctrl+Home. Cell sizes, columns and page heights
// are asked of the font or the pane, as they differ between machines.
TEST_F(PaneTest, TypingEnterAndBackspaceTreatCrLfAsOneUnit) {
    type("ab");
    press(Qt::Key_Return);
    type("c");
    EXPECT_EQ(pane->text(), "ab\r\nc");
    EXPECT_EQ(pane->caretPosition(), 5u);

    // The first Backspace takes the c, the second the whole CR LF, so the caret goes from 5 to 4
    // to 2.
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    EXPECT_EQ(pane->text(), "ab");
    EXPECT_EQ(pane->caretPosition(), 2u);
}

TEST_F(PaneTest, DeleteBeforeALineBreakRemovesThePair) {
    pane->setText("ab\ncd");
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_End);
    ASSERT_EQ(pane->caretPosition(), 2u);
    // Both bytes of the break go at once and the caret stays at 2, so the next Delete takes the c.
    press(Qt::Key_Delete);
    EXPECT_EQ(pane->text(), "abcd");
    press(Qt::Key_Delete);
    EXPECT_EQ(pane->text(), "abd");
}

TEST_F(PaneTest, ArrowsStepOverALineBreakWhole) {
    pane->setText("a\r\nb");
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(pane->caretPosition(), 3u);
    press(Qt::Key_Left);
    EXPECT_EQ(pane->caretPosition(), 1u);
    // Down keeps the column: from column 1 of the first row to column 1 of the second, 3 + 1 = 4.
    // Shift+Up then returns to 1, which selects bytes 1 to 4.
    press(Qt::Key_Down);
    EXPECT_EQ(pane->caretPosition(), 4u);
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(pane->selectedText(), "\r\nb");
}

// Latin-1 gives each byte the code point of the same number, so the table is the identity; the
// euro sign and the emoji are not in it.
std::array<char32_t, 256> latin1() {
    std::array<char32_t, 256> codes{};
    for (std::size_t b = 0; b < codes.size(); ++b)
        codes[b] = static_cast<char32_t>(b);
    return codes;
}

TEST_F(PaneTest, TypingReplacesTheSelectionWithTheBytesOfTheEncoding) {
    const struct {
        const char *name;
        PaneEncoding encoding;
        std::string expected;
    } cases[] = {
        {"UTF-8", PaneEncoding::utf8(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"Latin-1", PaneEncoding::singleByte(latin1()), "\xE9??"}, // what it lacks becomes "?"
    };
    for (const auto &c : cases) {
        pane->setEncoding(c.encoding);
        pane->setText("hello");
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_End, Qt::ShiftModifier);
        // In UTF-8 the three characters take 2, 3 and 4 bytes. The emoji is two UTF-16 units in a
        // QString, yet must give a single "?" in Latin-1.
        typeAtOnce("é€😀");
        EXPECT_EQ(pane->text(), c.expected) << c.name;
    }
}

TEST_F(PaneTest, CopyCutAndPasteKeepCrLfAndNormaliseWhatComesIn) {
    pane->setText("one\ntwo");
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one\r\ntwo"));

    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(pane->text(), "");

    // A lone LF, a lone CR and a CR LF in one text: each must come out as one CR LF, 9 bytes in
    // all.
    QApplication::clipboard()->setText(QStringLiteral("x\ny\rz\r\n"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane->text(), "x\r\ny\r\nz\r\n");
    EXPECT_EQ(pane->caretPosition(), pane->length());
}

TEST_F(PaneTest, MouseClickPlacesTheCaretAndDoubleClickSelectsAWord) {
    pane->setText("alpha beta\r\ngamma");
    const int cell = QFontMetrics(pane->font()).horizontalAdvance(QLatin1Char('M'));
    const int rowHeight = QFontMetrics(pane->font()).height();
    // "alpha " fills cells 0 to 5 and "beta" 6 to 9, so column 8 is the boundary between "be" and
    // "ta".
    const QPoint betaMiddle(3 + 8 * cell, rowHeight / 2);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, betaMiddle);
    EXPECT_EQ(pane->caretPosition(), 8u);

    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, betaMiddle);
    EXPECT_EQ(pane->selectedText(), "beta");

    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {},
                      QPoint(pane->width() - 30, rowHeight / 2));
    EXPECT_EQ(pane->caretPosition(), 10u) << "past the end of a row lands before its line break";
}

// Tells which row of the view the caret is drawn on, counted from the top of the view. The
// position alone cannot: where a line wraps, one position is both the end of a row and the start
// of the next.
int caretRowOnScreen(const RxPane &pane) {
    const QRect caret = pane.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return (caret.y() - pane.viewport()->y()) / caret.height();
}

TEST_F(PaneTest, HomeEndAndUpDownFollowTheWrappedRows) {
    const auto columns = static_cast<std::size_t>(pane->columns());
    // Makes three rows: two full ones and one of 3 characters.
    pane->setText(std::string(2 * columns + 3, 'A'));
    press(Qt::Key_Home, Qt::ControlModifier);

    press(Qt::Key_End); // the end of the first row is also the start of the second
    EXPECT_EQ(pane->caretPosition(), columns);
    EXPECT_EQ(caretRowOnScreen(*pane), 0);

    press(Qt::Key_Down);
    EXPECT_EQ(pane->caretPosition(), 2 * columns);
    EXPECT_EQ(caretRowOnScreen(*pane), 1);

    // The same position as after the first End, but now drawn at the start of the second row.
    press(Qt::Key_Home);
    EXPECT_EQ(pane->caretPosition(), columns);
    EXPECT_EQ(caretRowOnScreen(*pane), 1);
}

TEST_F(PaneTest, PageDownTurnsTheViewAndTheCaretByAPage) {
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "row\n";
    pane->setText(lines);
    const auto page = static_cast<std::size_t>(pane->visibleRows());
    ASSERT_GT(page, 1u);

    press(Qt::Key_PageDown);
    EXPECT_EQ(pane->firstVisibleRow(), page);
    EXPECT_EQ(pane->caretPosition(), page * 5); // "row" CR LF per line
    press(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(pane->firstVisibleRow(), 0u);
    EXPECT_EQ(pane->selectionStart(), 0u);
    // The selection's anchor stays where Page Down left the caret, while the caret goes back to 0.
    EXPECT_EQ(pane->selectionEnd(), page * 5);
}

} // namespace
