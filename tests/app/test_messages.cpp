// The program's notices: one line per second on standard error, the Messages window, the controls.
#include "app/kit/notices.h"
#include "app/messages/messageswindow.h"
#include "fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <sstream>

namespace {

// Posts notices straight to the hub or provokes them through the window, then reads them back
// where they surface: the stream, the Messages window and the tooltip of the control concerned.
// The hub is shared and outlives the main window, so the fixture lends it a string stream for one
// test and takes it back afterwards. The refused sends build on this with a port that is already
// open and a transmit pane filled to a chosen size.
class MessagesTest : public MainWindowTest {
protected:
    // The stream is swapped before a test calls start(), so the notice posted at start-up is
    // caught too.
    void SetUp() override {
        MainWindowTest::SetUp();
        Notices::hub().setStream(&lines);
    }
    // The hub writes through a pointer to this fixture's own member, so it has to be set back to
    // standard error before the fixture is destroyed.
    void TearDown() override {
        Notices::hub().setStream(&std::cerr);
        MainWindowTest::TearDown();
    }
    [[nodiscard]] QStringList written() const {
        return QString::fromStdString(lines.str()).split('\n', Qt::SkipEmptyParts);
    }
    // The Messages window as F4 opens it from the main window.
    MessagesWindow *pressF4() {
        QTest::keyClick(form.get(), Qt::Key_F4);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *messages = qobject_cast<MessagesWindow *>(window);
                messages && messages->isVisible())
                return messages;
        return nullptr;
    }
    std::ostringstream lines;
};

TEST_F(MessagesTest, EveryNoticeIsListedWithItsTimeAndCopiesAsShown) {
    start(); // posts that no port is selected, before the window exists
    Notices::hub().post("Tx", "a send of 3 bytes was refused");
    MessagesWindow *messages = pressF4();
    ASSERT_NE(messages, nullptr);
    Notices::hub().post("Settings", "cannot parse the settings");
    const QStringList shown = messages->List->toPlainText().split('\n');
    const QRegularExpression stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )");
    // One line from start-up, one posted before the window existed and one after: the window takes
    // over earlier notices and follows new ones.
    ASSERT_EQ(shown.size(), 3) << shown.join('|').toStdString();
    for (const QString &line : shown)
        EXPECT_TRUE(stamped.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(shown[0].endsWith("Open: cannot open a port: No port is selected"));
    EXPECT_TRUE(shown[1].endsWith("Tx: a send of 3 bytes was refused"));
    EXPECT_TRUE(shown[2].endsWith("Settings: cannot parse the settings"));
    // The stream puts the program's name where the window puts the source, so "Open" and "Tx" do
    // not appear here.
    EXPECT_EQ(written(), (QStringList{"kestrum: cannot open a port: No port is selected",
                                      "kestrum: a send of 3 bytes was refused",
                                      "kestrum: cannot parse the settings"}));

    QTest::mouseClick(messages->CopyAll, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), shown.join('\n'));
    EXPECT_EQ(messages->List->accessibleName(), "Messages");
    QTest::mouseClick(messages->Clear, Qt::LeftButton);
    EXPECT_TRUE(messages->List->toPlainText().isEmpty());
    // Clear empties the hub's list as well, not just the view.
    EXPECT_TRUE(Notices::hub().list().empty());
}

TEST_F(MessagesTest, AFloodIsOneLineASecondWithTheCountAndNothingIsLost) {
    start();
    // Drops the start-up line, so that the counts below are of the flood alone.
    lines.str({});
    constexpr int kPosts = 2000;
    for (int i = 0; i < kPosts; ++i)
        Notices::hub().post("Tx", "refused");
    EXPECT_EQ(written(), QStringList{"kestrum: refused"});
    // The repeats are told once their second is over, without another post.
    QTRY_COMPARE_WITH_TIMEOUT(written().size(), 2, 10000);
    const QRegularExpression counted(R"(^kestrum: refused \(repeated (\d+) times\)$)");
    const auto match = counted.match(written()[1]);
    ASSERT_TRUE(match.hasMatch()) << written()[1].toStdString();
    // The first post was written at once and the count covers only the repeats, 2000 - 1 = 1999,
    // so the two lines together account for each post.
    EXPECT_EQ(match.captured(1).toInt(), kPosts - 1);
    EXPECT_EQ(Notices::hub().list().back().count, static_cast<quint64>(kPosts - 1));
}

TEST_F(MessagesTest, TheControlConcernedShowsItsLatestNoticeBeforeWhatItDoes) {
    start();
    QPushButton *tx = form->BT_TX;
    ExplainControl(tx, "Sends the data");
    Notices::hub().post("Tx", "a send of 3 bytes was refused", tx);
    // The notice goes above the control's own explanation, and its first letter is raised: "a
    // send" becomes "A send".
    EXPECT_EQ(tx->toolTip(), "A send of 3 bytes was refused\nSends the data");
    EXPECT_EQ(tx->accessibleDescription(), tx->toolTip());
    ClearNotice(tx);
    EXPECT_EQ(tx->toolTip(), "Sends the data");
    EXPECT_EQ(tx->accessibleDescription(), "Sends the data");
}

} // namespace

// Tx's tooltip and the Messages window say why a send was refused, by its cause.
class RefusedSendTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        start();
        openOn(pty);
    }
    // At least `bytes` bytes, in lines, which the pane takes faster than one long line.
    void send(std::size_t bytes) {
        // 79 letters and a line break make 80 characters, and bytes / 80 + 1 rounds up: 2 gives 1
        // line, 4194305 gives 52429 lines or 4194320 characters.
        const QString line = QString(79, QLatin1Char('A')) + QLatin1Char('\n');
        form->WINTx->setPlainText(line.repeated(static_cast<qsizetype>(bytes / 80 + 1)));
        click(form->BT_TX);
    }
    void expectRefusal(const QString &why) {
        const QString tip = form->BT_TX->toolTip();
        EXPECT_TRUE(tip.startsWith("A send of ")) << tip.toStdString();
        EXPECT_TRUE(tip.contains(why)) << tip.toStdString();
        EXPECT_TRUE(tip.endsWith("\nSends the data; counts the bytes sent")) << tip.toStdString();
        EXPECT_EQ(form->BT_TX->accessibleDescription(), tip);
        ASSERT_FALSE(Notices::hub().list().empty());
        EXPECT_EQ(Notices::hub().list().back().source, "Tx");
    }
    PseudoTerminal pty;
};

TEST_F(RefusedSendTest, MoreThanThePortEverTakesSaysItsBound) {
    send(TComm::kWriteQueueLimit + 1);
    expectRefusal("the port takes at most 4194304 bytes at a time");
    // A send over the bound is refused whole: no part of it is counted.
    EXPECT_EQ(form->transmitPath().txByteTotal(), 0);
}

TEST_F(RefusedSendTest, ALineStillBusySaysSo) {
    // Each send is about three fifths of the limit and fits alone; the two make six fifths, so the
    // second is refused for the queue and not for its own size.
    send(TComm::kWriteQueueLimit * 3 / 5); // nobody reads the line: it stays queued
    send(TComm::kWriteQueueLimit * 3 / 5);
    expectRefusal("the line is still busy with the data sent before");
}

TEST_F(RefusedSendTest, AVanishedDeviceIsNotToldAsAFullQueue) {
    pty.closeMaster();
    send(2); // queued; the writer then finds the line gone
    // The first send is accepted and fails later in the writer, so the second waits until the
    // failure is recorded; sooner, it might be queued as well.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->Comm1.WriteFailed(); }, 10000));
    send(2);
    expectRefusal("an earlier write to " + QString::fromStdString(pty.slavePath()) + " failed");
    EXPECT_FALSE(form->BT_TX->toolTip().contains("room"));
}

// At the end no box can show that the log failed: the notice is all there is.
TEST_F(AutoSaveTest, ALogThatCannotTakeThePanesLastTextAtExitLeavesANotice) {
    start();
    chooseLog();
    receive("last words");
    ASSERT_EQ(std::remove(log.c_str()), 0);
    // Destroying the window makes the last save, which now finds the file gone. The hub outlives
    // the form and can still be read.
    form.reset();
    ASSERT_FALSE(Notices::hub().list().empty());
    const Notice &notice = Notices::hub().list().back();
    EXPECT_EQ(notice.source, "AutoSave");
    EXPECT_TRUE(notice.text.startsWith(QString::fromStdString(
        "the receive pane's last text is not in the auto-save log " + log + ": ")))
        << notice.text.toStdString();
}
