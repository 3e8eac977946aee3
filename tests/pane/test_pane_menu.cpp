// The context menu and keys of an editable text box, and Undo of the user's own edits only.
#include "pane_fixture.h"

#include <QClipboard>
#include <QMenu>

#include <memory>

namespace {

// Builds the pane's standard context menu and reads or triggers its entries, to check what is
// enabled in a given state and what Undo takes back. Both helpers create a fresh menu for each
// call, so menuOf reports the state of that moment, and they own and delete it. Undo covers
// typing, Cut and Delete; text set or appended by the program adds no step, and clear() drops the
// steps there are.
struct MenuState {
    QStringList entries; // without the mnemonics and keys
    QStringList enabled;
};

MenuState menuOf(RxPane &pane) {
    const std::unique_ptr<QMenu> menu(pane.createStandardContextMenu());
    MenuState state;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // Takes the part before the tab, which separates the shortcut, and drops the mnemonic
        // mark: "Cu&t", tab, "Ctrl+X" becomes "Cut".
        const QString entry = action->text().section(QLatin1Char('\t'), 0, 0).remove('&');
        state.entries << entry;
        if (action->isEnabled())
            state.enabled << entry;
    }
    return state;
}

// Does nothing when no entry matches or the matching one is disabled, so callers check the effect
// on the text.
void trigger(RxPane &pane, const QString &entry) {
    const std::unique_ptr<QMenu> menu(pane.createStandardContextMenu());
    for (QAction *action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0).remove('&') == entry)
            action->trigger();
    }
}

TEST_F(PaneTest, TheMenuOffersWhatCanActNow) {
    // The clipboard outlives a single test; text left in it would enable Paste.
    QApplication::clipboard()->clear();
    const QStringList all{"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    EXPECT_EQ(menuOf(*pane).entries, all);
    EXPECT_EQ(menuOf(*pane).enabled, QStringList{});

    pane->setText("received");
    EXPECT_EQ(menuOf(*pane).enabled, QStringList{"Select All"}) << "received text is no edit";

    press(Qt::Key_End, Qt::ControlModifier);
    type("!");
    // Selecting the "!" enables Cut, Copy and Delete; Paste stays off while the clipboard is
    // empty.
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(menuOf(*pane).enabled, (QStringList{"Undo", "Cut", "Copy", "Delete", "Select All"}));

    pane->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("x"));
    // With everything selected already, Select All has nothing left to do.
    EXPECT_EQ(menuOf(*pane).enabled, (QStringList{"Undo", "Cut", "Copy", "Paste", "Delete"}));
}

TEST_F(PaneTest, DeleteAndCutFromTheMenuAreUndoneButReceivedTextIsNot) {
    pane->setText("abc");
    press(Qt::Key_End, Qt::ControlModifier);
    type("de");
    pane->appendText("RX");
    EXPECT_EQ(pane->text(), "abcdeRX");

    pane->setSelection(0, 2);
    trigger(*pane, "Delete");
    EXPECT_EQ(pane->text(), "cdeRX");
    pane->setSelection(0, 1);
    trigger(*pane, "Cut");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("c"));
    EXPECT_EQ(pane->text(), "deRX");

    // Steps come back newest first: the cut "c", the deleted "ab", then the typed "de", which is
    // taken out from between "abc" and the received "RX".
    trigger(*pane, "Undo");
    EXPECT_EQ(pane->text(), "cdeRX");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane->text(), "abcdeRX");
    press(Qt::Key_Z, Qt::ControlModifier); // the typing, as one step
    EXPECT_EQ(pane->text(), "abcRX");
    EXPECT_FALSE(pane->canUndo());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane->text(), "abcRX") << "received text is never undone";
}

TEST_F(PaneTest, ThePaneEmptiedByTheProgramLeavesNothingToUndo) {
    type("typed");
    ASSERT_TRUE(pane->canUndo());
    pane->clear(); // ClearRx, or the flush at the bound
    EXPECT_FALSE(pane->canUndo());
    pane->appendText("new");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane->text(), "new");
}

} // namespace
