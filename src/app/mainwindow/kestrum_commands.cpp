// The main window's commands beyond its controls: a key each, and the free surface's menu.
#include "app/kit/errorbox.h"
#include "app/line/linestore.h"
#include "app/line/linewindow.h"
#include "app/line/portkeeper.h"
#include "app/mainwindow/kestrum.h"
#include "app/messages/messageswindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

void TForm1::CreateCommands() {
    addCommand(QStringLiteral("Device console...\tF2"), &TForm1::BitBtn2Click);
    addCommand(QStringLiteral("Position view...\tF3"), &TForm1::ShowPositionView);
    addCommand(QStringLiteral("Messages...\tF4"), &TForm1::ShowMessages);
    addCommand(QStringLiteral("Line settings...\tF5"), &TForm1::ShowLineSettings);
    CreateReopenCommand();
    addCommand(QStringLiteral("Record raw...\tF6"), &TForm1::ShowRecordRaw);
    addCommand(QStringLiteral("Replay capture...\tF7"), &TForm1::ShowReplay);
    addCommand(QStringLiteral("Find...\tCtrl+F"), &TForm1::ShowFind);
    addCommand(QStringLiteral("Commands...\tF8"), &TForm1::ShowCommands);
    addCommand(QStringLiteral("Send file...\tF9"), &TForm1::ShowSendFile);
}

void TForm1::CreateReopenCommand() {
    auto *reopen = new QAction(QStringLiteral("Reopen the port when the device returns"), this);
    reopen->setObjectName(QStringLiteral("ReopenOnReturn"));
    reopen->setShortcut(QKeySequence(QStringLiteral("Shift+F5")));
    reopen->setShortcutContext(Qt::WindowShortcut);
    reopen->setCheckable(true);
    // Read, never written back: a run that leaves it alone stores nothing.
    reopen->setChecked(ReadReopenChoice());
    m_keeper->setReopen(reopen->isChecked());
    connect(reopen, &QAction::toggled, this, [this](bool on) {
        Guarded([this, on] {
            m_keeper->setReopen(on);
            WriteReopenChoice(on);
        });
    });
    addAction(reopen);
}

void TForm1::ShowLineSettings() {
    if (!m_lineWindow) {
        m_lineWindow = std::make_unique<LineWindow>(Comm1);
        connect(m_lineWindow.get(), &LineWindow::lineChanged, this,
                [this](const LineSettings &line, bool speedChosen) {
                    Guarded([&] { StoreLine(line, speedChosen); });
                });
    }
    m_lineWindow->show();
    m_lineWindow->raise();
    m_lineWindow->activateWindow();
}

void TForm1::ShowMessages() {
    if (!m_messages)
        m_messages = std::make_unique<MessagesWindow>();
    m_messages->show();
    m_messages->raise();
    m_messages->activateWindow();
}

void TForm1::addCommand(const QString &entry, void (TForm1::*handler)()) {
    // The menu shows the key after the tab from the shortcut itself, and a screen reader then
    // hears the name and the key apart, not a tab inside the name.
    auto *action = new QAction(entry.section(QLatin1Char('\t'), 0, 0), this);
    action->setShortcut(QKeySequence(entry.section(QLatin1Char('\t'), 1)));
    // Any control of this window may hold the focus; a modal box blocks the window and so the key.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    addAction(action);
}

void TForm1::contextMenuEvent(QContextMenuEvent *event) {
    // The panes keep their own menus; every other control passes the event on to here.
    if (!IsFreeSurface(event->pos())) {
        event->ignore();
        return;
    }
    QMenu::exec(actions(), event->globalPos(), nullptr, this);
}
