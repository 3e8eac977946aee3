// The windows that work with the data, through the main window and a pseudo-terminal: a flood
// recorded raw and replayed into a second run, find in the pane, saved commands and the transmit
// history, and a file sent to a slow reader.
#include "app/commands/commandswindow.h"
#include "app/find/findwindow.h"
#include "app/kit/userfiles.h"
#include "app/pane/rxpane.h"
#include "app/position/positionview.h"
#include "app/recordraw/recordrawwindow.h"
#include "app/replay/replaywindow.h"
#include "app/sendfile/sendfilewindow.h"
#include "core/rawtiming.h"
#include "core/sentence.h"
#include "fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <QFile>

#include <cstdio>
#include <fstream>

namespace {

// Works the tool windows the way a user does: a key pressed in the main window opens one, shown()
// finds it among the visible top-level widgets, and the test then drives its fields and buttons.
// Input comes either through a pseudo-terminal, where the test has to wait for the event loop to
// deliver it, or straight through receive(). Results are read back from the pane, the log,
// exported files or the terminal's other end. Dialog answers are queued before the step that asks
// for them.
template <class Window> Window *shown() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// Keys reach the main window from whichever control has the focus.
void press(QWidget *focused, int key, Qt::KeyboardModifiers modifiers = {}) {
    // The window has to be active before setFocus() gives the widget real keyboard focus. A failed
    // assertion here leaves press() alone and not the test, so callers that open a window check
    // shown() for null.
    focused->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(focused->window()));
    focused->setFocus();
    QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
}

// A receiver's rounds with a moving fix, and bytes between them that are no sentence at all.
std::string trackerFlood(int rounds) {
    // One round per second from 09:00:00, each 0.00001 minute further north: i = 61 gives
    // 090101.00 and 4717.11460.
    std::string bytes;
    for (int i = 0; i < rounds; ++i) {
        char time[16], lat[16];
        std::snprintf(time, sizeof time, "%02d%02d%02d.00", 9 + i / 3600, i / 60 % 60, i % 60);
        std::snprintf(lat, sizeof lat, "4717.%05d", 11399 + i);
        bytes += FreeSentence(std::string("GPGGA,") + time + "," + lat +
                              ",N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,") +
                 "\r\n";
        bytes += FreeSentence(std::string("GPRMC,") + time + ",A," + lat +
                              ",N,00833.91590,E,0.004,77.52,091202,,,A") +
                 "\r\n";
        // The length is given because the first byte is zero: read as a C string, the literal
        // would be empty.
        bytes += std::string("\x00\xFE\x7F\x1B", 4);
    }
    return bytes;
}

class DataToolsTest : public AutoSaveTest {
protected:
    // Returns the exported file's content, or an empty string if no position window opened. It
    // uses EXPECT and an explicit return because ASSERT cannot be used in a function that returns
    // a value.
    std::string exportTrack(const std::string &name) {
        press(form->WINTx, Qt::Key_F3);
        PositionView *view = shown<PositionView>();
        EXPECT_NE(view, nullptr);
        if (!view)
            return {};
        answers.push_back(QString::fromStdString(path(name)));
        view->ExportTrackClick();
        view->close();
        return fileContent(path(name));
    }
};

TEST_F(DataToolsTest, ARecordedFloodReplaysIntoASecondRunAsItCameLive) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    chooseLog();
    form->SelClock->setChecked(true); // a stamp per chunk: the replay must keep each chunk

    press(form->WINRx, Qt::Key_F6);
    RecordRawWindow *record = shown<RecordRawWindow>();
    ASSERT_NE(record, nullptr);
    const std::string capture = path("flood.raw");
    record->m_path->setText(QString::fromStdString(capture));
    click(record->m_startStop);
    ASSERT_EQ(record->m_startStop->text(), QStringLiteral("&Stop recording"));

    const std::string flood = trackerFlood(3000); // several bound flushes into the log
    pty.send(flood);
    // The recorder's own byte count tells when the whole flood has arrived.
    RawCapture &raw = form->receivePath().rawCapture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return raw.bytes() >= flood.size(); }, 60000))
        << raw.bytes() << " of " << flood.size();
    click(record->m_startStop);
    EXPECT_EQ(fileContent(capture), flood);
    const TimingParse timing = ParseTiming(fileContent(capture + ".timing"), flood.size());
    EXPECT_EQ(timing.error, "");
    EXPECT_EQ(timing.entries.size(), raw.chunks());

    const std::string livePane = form->WINRx->text();
    const std::string liveGpx = exportTrack("live.gpx");
    // 3 * 102400 is 307200 bytes, more than the pane holds at once, so the comparison below covers
    // text that left the pane through the log.
    ASSERT_GT(fileContent(log).size(), 3 * 102400u);
    // Read before form.reset(): with AutoSave on, the end of the program adds the pane's remaining
    // text to the log. The second log is likewise read while its form is alive.
    const std::string liveLog = fileContent(log);
    EXPECT_NE(liveGpx.find("<trkpt"), std::string::npos);

    // A second run, its port closed, with a log of its own.
    form.reset();
    start();
    errors.clear(); // the box that says no port is selected
    ASSERT_FALSE(form->Comm1.isOpen());
    answers.push_back(QString::fromStdString(path("replay-log.txt")));
    form->SelAutoSave->setChecked(true);
    form->SelClock->setChecked(true);
    press(form->WINRx, Qt::Key_F7);
    ReplayWindow *replay = shown<ReplayWindow>();
    ASSERT_NE(replay, nullptr);
    replay->m_path->setText(QString::fromStdString(capture));
    replay->checkTiming(true);
    ASSERT_TRUE(replay->m_asRecorded->isEnabled()) << replay->m_timingState->text().toStdString();
    replay->m_fast->setChecked(true);
    click(replay->m_start);
    // The start button being enabled again is taken as the end of the replay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replay->m_start->isEnabled(); }, 60000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();

    // Compared inside EXPECT_TRUE so that a mismatch does not print both long texts.
    EXPECT_TRUE(form->WINRx->text() == livePane);
    EXPECT_TRUE(fileContent(path("replay-log.txt")) == liveLog);
    EXPECT_EQ(exportTrack("replay.gpx"), liveGpx);
}

TEST_F(DataToolsTest, FindTypedInCountsWhatCameThroughThePort) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    pty.send("$GPGGA,092712.00,4717\r\nOK\r\n$GPGGA,092713.00\r\n");
    // 45 is everything sent: 23, 4 and 18 characters, line ends included.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WINRx->length() >= 45; }));
    press(form->WINTx, Qt::Key_F, Qt::ControlModifier);
    FindWindow *find = shown<FindWindow>();
    ASSERT_NE(find, nullptr);
    QTest::keyClicks(find->m_pattern, QStringLiteral("gpgga,0927"));
    // The lower-case pattern matches both GPGGA sentences, 092712 and 092713; the selection below
    // keeps the case of the received text.
    EXPECT_EQ(find->m_count->text(), QStringLiteral("2 matches"));
    QTest::keyClick(find->m_pattern, Qt::Key_Return);
    EXPECT_EQ(form->WINRx->selectedText(), "GPGGA,0927");
}

TEST_F(DataToolsTest, FindFromCtrlFInTheHexRenderingAndAfterABoundFlush) {
    start();
    form->SelRxHEX->setChecked(true);
    receive("OK\r\n$GP");
    press(form->WINTx, Qt::Key_F, Qt::ControlModifier);
    FindWindow *find = shown<FindWindow>();
    ASSERT_NE(find, nullptr);
    find->m_hex->setChecked(true);
    // The pattern runs across the line end: the pane shows 4F 4B 0D 0A 24 47 50, which holds it
    // once.
    find->m_pattern->setText(QStringLiteral("0D 0A 24"));
    click(find->m_next);
    EXPECT_EQ(form->WINRx->selectedText(), "0D 0A 24");
    EXPECT_EQ(find->m_count->text(), QStringLiteral("Match 1 of 1"));

    // Enough hex to fill the pane to its bound: it is emptied, and find says so.
    for (int i = 0; i < 20; ++i)
        receive(std::string(2000, '\x55'));
    // 20 * 2000 bytes at three characters each make 120000, past the bound of 102400, so a shorter
    // pane proves that it was emptied on the way.
    ASSERT_LT(form->WINRx->length(), 102400u);
    find->refresh();
    EXPECT_TRUE(find->m_status->text().startsWith(QStringLiteral("The pane was emptied")));
    EXPECT_EQ(find->m_count->text(), QStringLiteral("No match"));
}

TEST_F(DataToolsTest, ASavedCommandGoesOutThroughTxAndTheHistoryOutlivesTheSession) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    press(form->WINRx, Qt::Key_F8);
    CommandsWindow *commands = shown<CommandsWindow>();
    ASSERT_NE(commands, nullptr);
    // Stands in for the edit dialog, so addClick() gets its command at once. The setting is static
    // and outlives this window, hence the reset after use.
    CommandsWindow::setEditor([](const SavedCommand &) {
        return SavedCommand{"Ver", false, "AT+VER", LineEnding::CrLf};
    });
    commands->addClick();
    CommandsWindow::setEditor({});
    click(commands->m_send);
    // Six characters and the CR LF of the command's line ending make the 8 that the Tx caption
    // counts.
    EXPECT_EQ(pty.receive(8), "AT+VER\r\n");
    EXPECT_EQ(form->BT_TX->text(), QStringLiteral("Tx(8)"));
    EXPECT_EQ(
        ParseCommandSet(fileContent(UserFilePath(QStringLiteral("commands.txt")).toStdString()))
            .commands.size(),
        1u);

    for (const char *typed : {"AT+A", "AT+B"}) {
        form->WINTx->setPlainText(QString::fromLatin1(typed));
        click(form->BT_TX);
    }
    EXPECT_EQ(pty.receive(8), "AT+AAT+B");
    // Unsent text must survive a walk through the history: up to AT+B and AT+A, then down past
    // AT+B to the draft again.
    form->WINTx->setPlainText(QStringLiteral("draft"));
    press(form->WINTx, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(form->WINTx->toPlainText(), QStringLiteral("AT+B"));
    press(form->WINTx, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(form->WINTx->toPlainText(), QStringLiteral("AT+A"));
    press(form->WINTx, Qt::Key_Down, Qt::AltModifier);
    press(form->WINTx, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(form->WINTx->toPlainText(), QStringLiteral("draft"));

    form.reset();
    start(); // the next session
    press(form->WINTx, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(form->WINTx->toPlainText(), QStringLiteral("AT+B"));
    // Both files outlive the form, so they are removed to keep them out of later tests.
    QFile::remove(UserFilePath(QStringLiteral("commands.txt")));
    QFile::remove(UserFilePath(QStringLiteral("tx-history.txt")));
}

TEST_F(DataToolsTest, AFileGoesOutWholeThroughTxAndIsCounted) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    std::string bytes;
    // Stops at the first line that reaches 10 MiB, so the size may run slightly over and later
    // checks use bytes.size().
    for (int i = 0; bytes.size() < 10 * 1024 * 1024; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    { std::ofstream(path("send.txt"), std::ios::binary) << bytes; }
    press(form->WINRx, Qt::Key_F9);
    SendFileWindow *send = shown<SendFileWindow>();
    ASSERT_NE(send, nullptr);
    send->m_path->setText(QString::fromStdString(path("send.txt")));
    click(send->m_send);
    std::string received;
    while (received.size() < bytes.size()) {
        // Runs the event loop, which the sender needs to go on.
        QTest::qWait(1);
        // Only what has come: the sender is this thread, and it stands still while we wait.
        const std::string more = pty.receive(bytes.size() - received.size(), 0);
        received += more;
        // Nothing read and nothing being sent: one last read of up to two seconds, then the loop
        // ends, so lost bytes fail the comparison instead of hanging the test.
        if (more.empty() && !send->sending()) {
            // All went out, but the last of it may still be on its way to the master.
            received += pty.receive(bytes.size() - received.size(), 2000);
            break;
        }
    }
    EXPECT_TRUE(received == bytes) << received.size() << " of " << bytes.size();
    // The last byte can arrive before the window has noted the end of sending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !send->sending(); }, 30000));
    EXPECT_EQ(form->BT_TX->text(), QStringLiteral("Tx(%1)").arg(bytes.size()));
}

} // namespace
