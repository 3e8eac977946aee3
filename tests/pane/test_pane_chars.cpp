// Characters over bytes: the caret, deleting, the mouse, copying and screen readers all move over
// whole characters of the stored encoding, and the bytes stay as they are.
#include "pane_fixture.h"

#include <QAccessible>
#include <QClipboard>

#include <vector>

namespace {

// "a", a wide "時", "é" with a combining acute, a byte that is no character, "b".
const std::string kMixed = "a\xE6\x99\x82"
                           "e\xCC\x81\xFF"
                           "b";

// The caret counts bytes: a is at 0, the wide character at 1 to 3, the accented e with its mark at
// 4 to 6, the invalid byte at 7 and b at 8. Five presses reach the end at 9 and the sixth stays
// there.
TEST_F(PaneTest, ArrowsBackspaceAndDeleteMoveOverWholeCharacters) {
    pane->setText(kMixed);
    press(Qt::Key_Home, Qt::ControlModifier);
    std::vector<std::size_t> stops;
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Right);
        stops.push_back(pane->caretPosition());
    }
    EXPECT_EQ(stops, (std::vector<std::size_t>{1, 4, 7, 8, 9, 9}));

    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(pane->selectedText(), "\xFF"
                                    "b");
    // With a selection, Left only drops it and puts the caret at its start, 7, so the Backspace
    // after it takes bytes 4 to 6.
    press(Qt::Key_Left);
    press(Qt::Key_Backspace); // the whole "é", mark and all
    EXPECT_EQ(pane->text(), "a\xE6\x99\x82\xFF"
                            "b");
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    press(Qt::Key_Delete);
    EXPECT_EQ(pane->text(), "\xFF"
                            "b");
    // What remains is the invalid byte and b: seven of the nine bytes went in three deletions.
    EXPECT_EQ(pane->length(), 2u);
}

TEST_F(PaneTest, AWideCharacterTakesTwoCellsForTheMouseAndTheRowsBehindIt) {
    pane->setText("\xE6\x99\x82\xE6\x99\x82"
                  "ab\r\nabcde");
    const QRect wide = pane->characterRect(3);
    const QRect a = pane->characterRect(6);
    const QRect b = pane->characterRect(7);
    EXPECT_EQ(a.width(), b.width());
    EXPECT_NEAR(wide.width(), 2 * b.width(), 1);
    // Two wide characters fill four cells, so a stands in the fifth column, as does the e at
    // offset 14 in the row below.
    EXPECT_NEAR(a.x(), pane->characterRect(14).x(), 1) << "a stays above the fifth column";

    // A click goes to the nearer edge of the character: the left half gives its start, 3, and the
    // right half its end, 6.
    const QPoint leftHalf(wide.x() + wide.width() / 4, wide.center().y());
    const QPoint rightHalf(wide.x() + 3 * wide.width() / 4, wide.center().y());
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, leftHalf);
    EXPECT_EQ(pane->caretPosition(), 3u);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, rightHalf);
    EXPECT_EQ(pane->caretPosition(), 6u);

    press(Qt::Key_Down); // the column is kept in cells
    // The caret was at cell 4, and the second row starts at offset 10, so Down lands on 14.
    // Keeping the byte column, 6, would overshoot the five characters of that row.
    EXPECT_EQ(pane->caretPosition(), 14u);
}

TEST_F(PaneTest, CopyAndDoubleClickSeeCharacters) {
    pane->setText("\xC3\xA9t\xC3\xA9 \xE6\x99\x82\xE5\x88\x86 \xFF");
    pane->selectAll();
    press(Qt::Key_C, Qt::ControlModifier);
    // The clipboard holds text, so the invalid byte is copied as a replacement mark, while the
    // pane keeps the byte itself.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("été 時分 \uFFFD"));

    // Offset 1 is the second byte of the first é, and the double click still selects the whole
    // word, bytes 0 to 4.
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, pane->characterRect(1).center());
    EXPECT_EQ(pane->selectedText(), "\xC3\xA9t\xC3\xA9");
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(pane->caretPosition(), 6u) << "the word move lands on the next word";
    press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pane->selectedText(), "\xE6\x99\x82\xE5\x88\x86 ");
}

TEST_F(PaneTest, AScreenReaderCountsCharactersNotBytes) {
    pane->setText("\xE6\x99\x82"
                  "\xF0\x9F\x98\x80"
                  "\xFF\nx");
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(pane.get());
    ASSERT_NE(access, nullptr);
    QAccessibleTextInterface *text = access->textInterface();
    ASSERT_NE(text, nullptr);
    // In UTF-16 units the emoji takes 1 and 2, the mark 3, CR and LF 4 and 5, and x 6. In the
    // pane's bytes the emoji is at 3 to 6, the invalid byte at 7 and the line end at 8 and 9.
    const QString all = QString::fromUtf8("時😀\uFFFD\r\nx");
    EXPECT_EQ(access->text(QAccessible::Value), all);
    EXPECT_EQ(text->characterCount(), all.size());
    EXPECT_EQ(text->text(1, 4), all.mid(1, 3));

    text->setCursorPosition(3); // behind the emoji, which takes two units
    EXPECT_EQ(pane->caretPosition(), 7u);
    EXPECT_EQ(text->cursorPosition(), 3);
    text->setCursorPosition(2); // inside the emoji: pulled back to its start
    EXPECT_EQ(pane->caretPosition(), 3u);
    text->setSelection(0, 1, 6);
    // Units 1 to 6 map to bytes 3 to 10, so the selection takes the emoji, the invalid byte and
    // the line end, but not x.
    EXPECT_EQ(pane->selectedText(), "\xF0\x9F\x98\x80\xFF\r\n");
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 6));
}

TEST_F(PaneTest, InputMethodsGetTheCaretRowAsCharacters) {
    pane->setText("x\xE6\x99\x82y");
    press(Qt::Key_End);
    press(Qt::Key_Left);
    EXPECT_EQ(pane->inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf8("x時y"));
    // The caret is at byte 4, behind x and a character of three bytes, but the input method must
    // be told 2 characters.
    EXPECT_EQ(pane->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);

    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("分"));
    QApplication::sendEvent(pane.get(), &commit);
    // The committed text goes in at the caret, before y, in the pane's own encoding.
    EXPECT_EQ(pane->text(), "x\xE6\x99\x82\xE5\x88\x86y");
}

} // namespace
