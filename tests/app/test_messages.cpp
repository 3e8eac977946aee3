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

#include <sstream>

namespace {

class MessagesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Notices::hub().setStream(&lines);
    }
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
    ASSERT_EQ(shown.size(), 3) << shown.join('|').toStdString();
    for (const QString &line : shown)
        EXPECT_TRUE(stamped.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(shown[0].endsWith("Open: cannot open a port: No port is selected"));
    EXPECT_TRUE(shown[1].endsWith("Tx: a send of 3 bytes was refused"));
    EXPECT_TRUE(shown[2].endsWith("Settings: cannot parse the settings"));
    EXPECT_EQ(written(), (QStringList{"kestrum: cannot open a port: No port is selected",
                                      "kestrum: a send of 3 bytes was refused",
                                      "kestrum: cannot parse the settings"}));

    QTest::mouseClick(messages->CopyAll, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), shown.join('\n'));
    EXPECT_EQ(messages->List->accessibleName(), "Messages");
    QTest::mouseClick(messages->Clear, Qt::LeftButton);
    EXPECT_TRUE(messages->List->toPlainText().isEmpty());
    EXPECT_TRUE(Notices::hub().list().empty());
}

TEST_F(MessagesTest, AFloodIsOneLineASecondWithTheCountAndNothingIsLost) {
    start();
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
    EXPECT_EQ(match.captured(1).toInt(), kPosts - 1);
    EXPECT_EQ(Notices::hub().list().back().count, static_cast<quint64>(kPosts - 1));
}

TEST_F(MessagesTest, TheControlConcernedShowsItsLatestNoticeBeforeWhatItDoes) {
    start();
    QPushButton *tx = form->BT_TX;
    ExplainControl(tx, "Sends the data");
    Notices::hub().post("Tx", "a send of 3 bytes was refused", tx);
    EXPECT_EQ(tx->toolTip(), "A send of 3 bytes was refused\nSends the data");
    EXPECT_EQ(tx->accessibleDescription(), tx->toolTip());
    ClearNotice(tx);
    EXPECT_EQ(tx->toolTip(), "Sends the data");
    EXPECT_EQ(tx->accessibleDescription(), "Sends the data");
}

} // namespace
