// What a screen reader gets from the pane: editable text, its caret and its selection.
#include "pane_fixture.h"

#include <QAccessible>

namespace {

TEST_F(PaneTest, ScreenReadersSeeTheTextTheCaretAndTheSelection) {
    pane->setText("ab\ncd");
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(pane.get());
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::EditableText);
    EXPECT_EQ(access->text(QAccessible::Value), QStringLiteral("ab\r\ncd"));
    QAccessibleTextInterface *text = access->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 6);
    EXPECT_EQ(text->text(1, 5), QStringLiteral("b\r\nc"));

    text->setCursorPosition(5);
    EXPECT_EQ(pane->caretPosition(), 5u);
    text->setSelection(0, 1, 3); // an end between CR and LF is pulled back to the pair's start
    EXPECT_EQ(pane->selectedText(), "b");
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 2));
}

} // namespace
