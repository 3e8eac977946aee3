// The pane's text: the CR LF rule on setText and appendText, the count, where appends go.
#include "pane_fixture.h"

#include <QScrollBar>

#include <string>
#include <vector>

namespace {

// Checks how the pane stores text that the program gives it, and what such changes leave alone. A
// lone CR or LF is stored as CR LF by setText and appendText alike, and length() counts the stored
// bytes, not those passed in. A table of inputs runs through both calls; the remaining tests cover
// chunk boundaries, the caret and selection during appends, scrolling to the last row, and the
// textEdited signal, which comes with typing but not with setText, appendText or clear.
struct LineBreakCase {
    std::string input;
    std::string expected;
};

// A CR directly followed by LF is one break; a CR or LF without its partner is a break of its own.
// The last input thus reads as CR LF, LF, CR, CR LF: four breaks, 8 bytes.
const std::vector<LineBreakCase> kLineBreakCases = {
    {"a\rb", "a\r\nb"},
    {"a\nb", "a\r\nb"},
    {"a\r\nb", "a\r\nb"},
    {"\r\r\n", "\r\n\r\n"},
    {"\n\r", "\r\n\r\n"},
    {"\n\n", "\r\n\r\n"},
    {"x\r", "x\r\n"},
    {"\n", "\r\n"},
    {"", ""},
    {"\r\n\n\r\r\n", "\r\n\r\n\r\n\r\n"},
};

TEST_F(PaneTest, SetTextAndAppendTextTurnLoneCrAndLfIntoCrLf) {
    for (const LineBreakCase &c : kLineBreakCases) {
        pane->setText(c.input);
        EXPECT_EQ(pane->text(), c.expected) << "setText " << testing::PrintToString(c.input);
        EXPECT_EQ(pane->length(), c.expected.size());

        // "ok" does not end in a break, so the input's first byte has nothing to pair with; its 2
        // bytes are the 2 in the length below.
        pane->setText("ok");
        pane->appendText(c.input);
        EXPECT_EQ(pane->text(), "ok" + c.expected)
            << "appendText " << testing::PrintToString(c.input);
        EXPECT_EQ(pane->length(), 2 + c.expected.size());
    }
}

// Each appendText call is converted by itself. In the first case the CR has already become CR LF
// when the LF arrives, so the LF makes a second break.
TEST_F(PaneTest, ChunkBoundariesCountAsTheyCome) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"ab\r", "\ncd"}, "ab\r\n\r\ncd"}, // a pair split across two chunks: two breaks
        {{"ab\r", "cd"}, "ab\r\ncd"},
        {{"ab", "\ncd"}, "ab\r\ncd"},
        {{"ab\r\n", "\r\n"}, "ab\r\n\r\n"},
    };
    for (const auto &[pieces, expected] : cases) {
        pane->clear();
        for (const std::string &piece : pieces)
            pane->appendText(piece);
        EXPECT_EQ(pane->text(), expected) << testing::PrintToString(pieces);
        EXPECT_EQ(pane->length(), expected.size());
    }
}

TEST_F(PaneTest, AppendGoesToTheEndAndLeavesCaretAndSelection) {
    pane->setText("hello world");
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Right);
    // Selects byte 1, the "e", with the caret at its right end, 2.
    press(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(pane->caretPosition(), 2u);

    pane->appendText("!\n");
    EXPECT_EQ(pane->text(), "hello world!\r\n");
    EXPECT_EQ(pane->caretPosition(), 2u);
    EXPECT_EQ(pane->selectedText(), "e");

    type("E"); // typing still lands where the user was
    EXPECT_EQ(pane->text(), "hEllo world!\r\n");
}

TEST_F(PaneTest, MoveCaretToEndDropsTheSelectionAndShowsTheLastRow) {
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + std::to_string(i) + "\n";
    pane->setText(lines);
    // Gives moveCaretToEnd a selection to drop, with the view still at the top.
    press(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(pane->selectedText(), "l");
    ASSERT_EQ(pane->firstVisibleRow(), 0u);

    pane->moveCaretToEnd();
    EXPECT_EQ(pane->caretPosition(), pane->length());
    EXPECT_EQ(pane->selectionStart(), pane->selectionEnd());
    QScrollBar *bar = pane->verticalScrollBar();
    // With nothing to scroll, value and maximum would both be 0 and the next check would prove
    // nothing.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(pane->firstVisibleRow() + static_cast<std::size_t>(pane->visibleRows()),
              pane->rowCount());
}

TEST_F(PaneTest, AStreamOfAppendsEndsWithTheViewOnTheNewestRow) {
    // Appends in quick succession redraw the view later, never not at all.
    QScrollBar *bar = pane->verticalScrollBar();
    for (int i = 0; i < 300; ++i) {
        pane->appendText("row " + std::to_string(i) + "\n");
        pane->moveCaretToEnd();
    }
    // The loop above never returns to the event loop, so a deferred redraw can only run during
    // this wait, which ends as soon as the bar is at its end.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 2000));
    EXPECT_EQ(pane->firstVisibleRow() + static_cast<std::size_t>(pane->visibleRows()),
              pane->rowCount());
}

TEST_F(PaneTest, ProgramChangesAreNotReportedAsEdits) {
    int edits = 0;
    QObject::connect(pane.get(), &RxPane::textEdited, [&edits] { ++edits; });
    pane->setText("a");
    pane->appendText("b");
    pane->clear();
    // Checked before the key is typed, so that the count of 1 below belongs to the typing alone.
    EXPECT_EQ(edits, 0);
    type("x");
    EXPECT_EQ(edits, 1);
}

} // namespace
