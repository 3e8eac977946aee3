// The ways into the console beside the hidden button: F2 anywhere in the main window, and the
// menu of its free surface, which offers the position view (F3) beside it.
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"
#include "app/position/positionview.h"
#include "console_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Opens the console through the F2 key and the context menu, and checks which window appears and
// that there is only one of it. SetUp shows and activates the main window, since key and focus
// tests need it active. rightClick sends a context menu event and works the popup from a queued
// callback, returning the entries it saw; an empty list means that no menu opened.
class ConsoleAccessTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        m_main->show();
        activateMain();
    }
    void activateMain() {
        QApplication::setActiveWindow(m_main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    }
    [[nodiscard]] int consoleWindows() const {
        int shown = 0;
        // Goes through all top-level windows instead of asking m_console, so a second console
        // created by mistake would be counted.
        for (QWidget *window : QApplication::topLevelWidgets())
            shown += qobject_cast<TForm2 *>(window) && window->isVisible();
        return shown;
    }
    // A right-click at pos of widget; returns the entries of the menu it opened, none if none.
    [[nodiscard]] QStringList rightClick(QWidget *widget, QPoint pos,
                                         const QString &choose = QString()) {
        QStringList entries;
        // Queued before the event is sent, so it can run inside the menu's own event loop, where
        // the code after sendEvent would have to wait for the menu to close.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                // As the menu draws it: the name, then the key in its own column.
                entries << action->text() + QLatin1Char('\t') + action->shortcut().toString();
                // The match is on name, tab and key together, so choose must be written as in
                // "Device console...\tF2".
                if (entries.back() == choose)
                    menu->setActiveAction(action);
            }
            // Escape closes the menu without triggering anything, which lets a test list the
            // entries with no side effect.
            QTest::keyClick(menu, choose.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &event);
        // If no menu opened, the callback is still pending. It must run before this function
        // returns, because it refers to local variables.
        QApplication::processEvents();
        return entries;
    }
};

TEST_F(ConsoleAccessTest, F2ShowsTheConsoleWhicheverControlHasTheFocus) {
    const std::vector<QWidget *> controls = {m_main->BitBtn1, m_main->SelCOM, m_main->WINRx,
                                             m_main->WINTx, m_main->IN_TX_TM};
    for (QWidget *control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Hidden again for each control, so a console left over from the previous round cannot
        // pass the check; the main window then has to be activated anew.
        m_console->hide();
        activateMain();
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, Qt::Key_F2);
        EXPECT_TRUE(m_console->isVisible());
    }
    EXPECT_TRUE(m_main->WINTx->toPlainText().isEmpty()); // the key typed nothing
    EXPECT_TRUE(m_main->IN_TX_TM->text().isEmpty());
    EXPECT_EQ(m_main->WINRx->length(), 0u);
}

TEST_F(ConsoleAccessTest, ASecondF2BringsTheSameConsoleToTheFront) {
    // This text marks the window: a newly built console would not have it.
    m_console->Edit2->setText("1234");
    QTest::keyClick(m_main.get(), Qt::Key_F2);
    ASSERT_TRUE(m_console->isVisible());
    // Puts the main window in front, so the second F2 has to raise a console that is visible
    // already.
    activateMain();
    QTest::keyClick(m_main->BitBtn1, Qt::Key_F2);
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_console));
    EXPECT_EQ(consoleWindows(), 1);
    EXPECT_EQ(Form2, m_console);
    EXPECT_EQ(m_console->Edit2->text(), QStringLiteral("1234"));
}

TEST_F(ConsoleAccessTest, TheFreeSurfaceOffersTheConsoleAndItsEntryShowsIt) {
    // Three pixels above the transmit pane; the check that no child lies there proves the point
    // belongs to the window's own surface.
    const QPoint betweenThePanes(400, m_main->WINTx->y() - 3);
    ASSERT_EQ(m_main->childAt(betweenThePanes), nullptr);
    // Compares the whole list, so a new, renamed or moved entry must be changed here too.
    EXPECT_EQ(rightClick(m_main.get(), betweenThePanes),
              (QStringList{
                  QStringLiteral("Device console...\tF2"), QStringLiteral("Position view...\tF3"),
                  QStringLiteral("Messages...\tF4"), QStringLiteral("Line settings...\tF5"),
                  QStringLiteral("Reopen the port when the device returns\tShift+F5"),
                  QStringLiteral("Record raw...\tF6"), QStringLiteral("Replay capture...\tF7"),
                  QStringLiteral("Find...\tCtrl+F"), QStringLiteral("Commands...\tF8"),
                  QStringLiteral("Send file...\tF9")}));
    EXPECT_FALSE(m_console->isVisible());

    EXPECT_FALSE(rightClick(m_main.get(), betweenThePanes, QStringLiteral("Device console...\tF2"))
                     .isEmpty());
    EXPECT_TRUE(m_console->isVisible());
    EXPECT_EQ(consoleWindows(), 1);
}

TEST_F(ConsoleAccessTest, ThePositionViewEntryShowsTheView) {
    const QPoint betweenThePanes(400, m_main->WINTx->y() - 3);
    EXPECT_FALSE(rightClick(m_main.get(), betweenThePanes, QStringLiteral("Position view...\tF3"))
                     .isEmpty());
    int views = 0;
    // Each visible match adds 1, so the sum also catches a view opened twice.
    for (QWidget *window : QApplication::topLevelWidgets())
        views += qobject_cast<PositionView *>(window) && window->isVisible();
    EXPECT_EQ(views, 1);
    EXPECT_FALSE(m_console->isVisible());
}

TEST_F(ConsoleAccessTest, ControlsLabelsIncludedOpenNoWindowMenu) {
    m_main->BT_TX->setEnabled(false); // a disabled control is still a control
    const std::vector<QWidget *> controls = {m_main->L_ATX, m_main->L_TX_MS, m_main->BitBtn1,
                                             m_main->SelClock, m_main->BT_TX};
    for (QWidget *control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Qt passes a context menu event that a widget ignores on to its parent, so these clicks
        // can reach the main window, which must then tell them from clicks on its free surface.
        EXPECT_TRUE(rightClick(control, control->rect().center()).isEmpty());
    }
    EXPECT_FALSE(m_console->isVisible());
}

} // namespace
