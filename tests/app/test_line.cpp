// The line settings window, the reopen entry and the device gone, in the main window: what is
// specified stays as it was while they are left alone.
#include "adapter.h"
#include "app/console/unit2.h"
#include "app/kit/notices.h"
#include "app/kit/settingsstore.h"
#include "app/line/linewindow.h"
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"
#include "fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Plays a user at the main window against a pseudo-terminal or an adapter that can be unplugged
// and replugged, then compares the port, the stored settings, the notices and the log with what is
// expected. A test calls start() first and then openOn(), which needs the form's port list.
// Settings are changed through the line window's own lists, so a change runs from the widget to
// the open port and on to the store. A device's loss and return are noticed some time after the
// event, so those checks poll with a limit.
class LineInMainWindowTest : public AutoSaveTest {
protected:
    // Appends the port and selects it by the last index, then takes the caption "Close" as proof
    // that it opened. The ASSERT leaves only this helper: the calling test goes on after a
    // failure.
    void openOn(const std::string &port) {
        form->SelCOM->addItem(QString::fromStdString(port));
        form->SelCOM->setCurrentIndex(form->SelCOM->count() - 1);
        click(form->BitBtn1);
        ASSERT_EQ(form->BitBtn1->text(), "Close") << errors.join(" | ").toStdString();
    }
    // A window that was closed is not visible and so counts as none: the result is then null.
    [[nodiscard]] LineWindow *lineWindow() const {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *line = qobject_cast<LineWindow *>(window); line && line->isVisible())
                return line;
        return nullptr;
    }
    QAction *reopenEntry() const {
        return form->findChild<QAction *>(QStringLiteral("ReopenOnReturn"));
    }
    // selectAll makes the typed digits replace the shown speed instead of joining it, and Return
    // commits the entry.
    void typeSpeed(LineWindow *window, const QString &speed) {
        QLineEdit *edit = window->findChild<QComboBox *>(QStringLiteral("LineSpeed"))->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, speed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Qt emits activated only when a user picks an entry; setCurrentIndex alone does not, so the
    // signal is sent by hand.
    void choose(LineWindow *window, const char *list, int index) {
        auto *box = window->findChild<QComboBox *>(QLatin1String(list));
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Empty when nothing has been posted, so a poll can call it before the first notice arrives.
    [[nodiscard]] QString latestNotice() const {
        const auto &list = Notices::hub().list();
        return list.empty() ? QString() : list.back().text;
    }
};

} // namespace

TEST_F(LineInMainWindowTest, ARunThatLeavesTheNewCommandsAloneWritesExactlyTheFiveSettings) {
    start();
    PseudoTerminal pty;
    openOn(pty.slavePath());
    QTest::keyClick(form.get(), Qt::Key_F5); // looked at, nothing changed
    ASSERT_NE(lineWindow(), nullptr);
    lineWindow()->close();
    form->CheckBox1->setChecked(true);
    form->SelClock->setChecked(true);
    form->SelHEX2ASC->setChecked(true);
    click(form->BitBtn1);
    QStringList keys = SettingsStore().allKeys();
    // Sorted because the expected list is in that order. A sixth key would mean that merely
    // opening the line window had stored something.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"AutoCOM", "BPS", "COM", "Clock", "HEX2ASCII"}));
    // And the line was the specified one: 8N1 at the entry's speed, no flow control.
    const termios line = pty.lineSettings();
    EXPECT_EQ(line.c_cflag & (CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(pty.lineSpeed(), 9600u);
}

TEST_F(LineInMainWindowTest, F5ShowsOneWindowThatFollowsTheSpeedListAndStoresWhatItSets) {
    start({{QStringLiteral("BPS"), QStringLiteral("3")}}); // "Lq5": 38400
    errors.clear();                                        // no port at start-up
    PseudoTerminal pty;
    openOn(pty.slavePath());
    QTest::keyClick(form->WINTx, Qt::Key_F5);
    LineWindow *window = lineWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(form->SelBPS, Qt::Key_F5);
    EXPECT_EQ(lineWindow(), window) << "raised again, not made twice";
    EXPECT_EQ(window->findChild<QComboBox *>(QStringLiteral("LineSpeed"))->currentText(),
              QStringLiteral("38400"));
    EXPECT_TRUE(form->WINTx->toPlainText().isEmpty()) << "F5 types nothing";

    choose(window, "StopBits", 1);
    choose(window, "FlowControl", 2);
    typeSpeed(window, QStringLiteral("74880"));
    EXPECT_EQ(pty.lineSpeed(), 74880u);
    // QSettings takes "/" as a group separator, so the slashes of the path are stored as %2F:
    // /dev/pts/4 gives LinePorts/%2Fdev%2Fpts%2F4.
    const QString group =
        QStringLiteral("LinePorts/") + QString::fromStdString(pty.slavePath()).replace("/", "%2F");
    EXPECT_EQ(stored(group + "/Line"), QStringLiteral("74880 8N2 XON/XOFF"));
    // The list entry in use is stored beside the line; the two openings below differ in whether it
    // is still the chosen one.
    EXPECT_EQ(stored(group + "/SpeedEntry"), QStringLiteral("3"));

    // The next Open with the same entry takes the whole stored line.
    click(form->BitBtn1);
    // cfmakeraw clears IXON, so finding it set after the reopening shows that the stored flow
    // control was applied, not that an old setting survived.
    pty.setLineSettings([&] {
        termios plain = pty.lineSettings();
        cfmakeraw(&plain);
        return plain;
    }());
    click(form->BitBtn1);
    EXPECT_EQ(pty.lineSpeed(), 74880u);
    EXPECT_TRUE(pty.lineSettings().c_cflag & CSTOPB);
    EXPECT_TRUE(pty.lineSettings().c_iflag & IXON);
    // Another entry in the speed list decides the speed again, as specified; the framing stays.
    click(form->BitBtn1);
    form->SelBPS->setCurrentIndex(15);
    click(form->BitBtn1);
    EXPECT_EQ(pty.lineSpeed(), 115200u);
    EXPECT_TRUE(pty.lineSettings().c_cflag & CSTOPB);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window->findChild<QComboBox *>(QStringLiteral("LineSpeed"))->currentText() ==
                   QStringLiteral("115200");
        },
        2000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}

TEST_F(LineInMainWindowTest, TheDeviceGoneIsSaidOnOpensTooltipWithThePortAndTheTime) {
    start();
    Adapter adapter;
    openOn(adapter.portName());
    EXPECT_FALSE(reopenEntry()->isChecked()) << "off by default";
    adapter.unplug();
    const QString said =
        QString::fromStdString("The device on " + adapter.portName() + " went away at 9:05:07");
    ASSERT_TRUE(QTest::qWaitFor([&] { return latestNotice() == said; }, 1000));
    EXPECT_TRUE(form->BitBtn1->toolTip().contains(said)) << form->BitBtn1->toolTip().toStdString();
    EXPECT_TRUE(form->BitBtn1->accessibleDescription().contains(said));
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("Close")) << "the specified state stays";
    // With reopening off the port object stays open after the loss; with it on, the next test
    // waits for it to close.
    EXPECT_TRUE(form->Comm1.isOpen());
}

TEST_F(LineInMainWindowTest, WithReopenOnTheDeviceComesBackAndTheGapIsInThePaneAndTheLog) {
    start();
    chooseLog();
    Adapter adapter;
    openOn(adapter.portName());
    reopenEntry()->trigger();
    EXPECT_EQ(stored(QStringLiteral("ReopenOnReturn")), QStringLiteral("1"));
    adapter.line().send("before");
    // The text must have arrived before the unplugging: data still on its way could be lost or
    // land after the gap line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WINRx->text() == "before"; }, 2000));

    adapter.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Comm1.isOpen(); }, 1000));
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("Close")) << "still the user's open port";
    // A send while away is refused where the user sees it.
    form->WINTx->setPlainText(QStringLiteral("AT"));
    click(form->BT_TX);
    const std::string away = "Not sent: the device on " + adapter.portName() +
                             " has been away since 9:05:07; it is reopened when it returns";
    EXPECT_EQ(latestNotice(), QString::fromStdString(away));
    EXPECT_TRUE(form->BT_TX->toolTip().contains(QString::fromStdString(away)));
    // The console's refusal has the same text as Tx's, so the list is emptied first; otherwise the
    // old notice could pass for the new one.
    Notices::hub().clear();
    form->console().SendDeviceFrame("\x90"); // the console's frames too
    EXPECT_EQ(latestNotice(), QString::fromStdString(away));
    EXPECT_EQ(Notices::hub().list().back().source, QStringLiteral("Console"));

    adapter.replug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Comm1.isOpen(); }, 1000));
    const std::string gap = "\r\n========" + adapter.portName() +
                            " gone 2024-5-1  9:05:07, back 2024-5-1  9:05:07========\r\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->WINRx->text() == "before" + gap; }, 1000))
        << form->WINRx->text();
    adapter.line().send("after");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->WINRx->text() == "before" + gap + "after"; }, 2000))
        << form->WINRx->text();
    // The refused send left "AT" in the transmit pane, so pressing Tx again sends it through the
    // reopened port.
    click(form->BT_TX);
    EXPECT_EQ(adapter.line().receive(2), "AT");

    form->receivePath().FlushPaneToLog();
    // The log ends in a line break that the pane's text does not have.
    EXPECT_EQ(fileContent(log), "before" + gap + "after\r\n");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}
