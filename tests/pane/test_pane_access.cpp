// What a screen reader gets from the pane: editable text, its caret and its selection.
#include "pane_fixture.h"

#include <QAccessible>

#include <string>
#include <vector>

namespace {

struct TextUpdate {
    int offset;
    QString removed;
    QString inserted;
};

std::vector<TextUpdate> *g_updates = nullptr;

void recordTextUpdate(const QAccessibleTextUpdateEvent &change) {
    if (g_updates)
        g_updates->push_back(
            {change.changePosition(), change.textRemoved(), change.textInserted()});
}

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

// A character cut between two chunks reads as a replacement mark until its rest arrives; the
// append that completes it is told as that mark replaced by the whole character.
TEST_F(PaneTest, AScreenReaderHearsACutCharacterAsItNowReads) {
    struct Case {
        const char *first;
        const char *rest;
        int offset; // where the change is told, in characters
        const char *inserted;
    };
    const Case cases[] = {
        {"ab", "cd", 2, "cd"},
        {"2 \xD6", "\x9E!", 2, "\u059E!"}, // a combining mark
        {"\xC3", "\xA9", 0, "\u00E9"},
        {"x\xF0", "\x9F\x98\x80", 1, "\U0001F600"},
        {"x\xF0\x9F\x98", "\x80y", 1, "\U0001F600y"},
    };
    std::vector<TextUpdate> updates;
    g_updates = &updates;
    RxPane::setTextChangeProbe(recordTextUpdate);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        pane->setText(c.first);
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(pane.get());
        const QString before = access->text(QAccessible::Value);
        updates.clear();
        pane->appendText(c.rest);
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].offset, c.offset);
        EXPECT_EQ(updates[0].removed, before.mid(c.offset)); // the marks it read as
        EXPECT_EQ(updates[0].inserted, QString::fromUtf8(c.inserted));
        EXPECT_EQ(access->text(QAccessible::Value).mid(c.offset), updates[0].inserted);
    }
    RxPane::setTextChangeProbe(nullptr);
    g_updates = nullptr;
}

} // namespace
