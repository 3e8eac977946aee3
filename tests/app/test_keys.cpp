// The keys the windows show: each stands for one command, since Qt fires neither of two
// commands that share a key.
#include "fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>

#include <map>

namespace {

using KeyOwners = std::map<QString, QStringList>; // key -> what shows it

void addMnemonic(KeyOwners &owners, const QString &caption) {
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (!key.isEmpty())
        owners[key.toString()].append(caption);
}

// The Alt keys a window offers now: its shown buttons, group boxes and labels that name a
// control.
KeyOwners mnemonicsOf(QWidget *window) {
    KeyOwners owners;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible())
            addMnemonic(owners, button->text());
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        if (box->isVisible())
            addMnemonic(owners, box->title());
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && label->buddy())
            addMnemonic(owners, label->text());
    return owners;
}

void expectEachKeyOnce(const QString &where, const KeyOwners &owners) {
    for (const auto &[key, captions] : owners)
        EXPECT_EQ(captions.size(), 1)
            << where.toStdString() << ": " << key.toStdString() << " is on "
            << captions.join(QStringLiteral(", ")).toStdString();
}

TEST_F(MainWindowTest, EveryWindowOfTheMenuShowsEachKeyForOneCommand) {
    start();
    KeyOwners commands;
    for (QAction *action : form->actions())
        if (!action->shortcut().isEmpty())
            commands[action->shortcut().toString()].append(action->text());
    ASSERT_FALSE(commands.empty());
    expectEachKeyOnce(QStringLiteral("the free surface's menu"), commands);

    for (QAction *action : form->actions())
        if (!action->isCheckable())
            action->trigger();
    QApplication::processEvents();
    int windows = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window == form.get())
            continue;
        ++windows;
        expectEachKeyOnce(window->windowTitle(), mnemonicsOf(window));
    }
    EXPECT_GE(windows, 2); // the menu opened its windows
}

} // namespace
