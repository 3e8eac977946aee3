// Tx by hand and by the auto-send timer: the bytes on the line, the count, the period rules.
#include "app/kit/errorbox.h"
#include "fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>

namespace {
// Each test fills the transmit pane, sends by button, by a direct call or by timer tick, and then
// compares the bytes read from the pseudo-terminal with the count on the button or in the transmit
// path. SetUp opens the port on the test's own pty and empties the error list, so a test starts
// with an open line and no messages. A period typed into its box takes effect when the box is
// left, which most tests do by calling IN_TX_TMExit directly. Ticks are then made by hand, except
// in the last test, where the event loop drives Timer1.
class TransmitTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        start();
        openOn(pty);
        errors.clear();
    }
    // Calls the timer's handler directly, so each call is one step of the countdown: at a period
    // of 3, two calls send nothing and the third sends.
    void tick(int times) {
        for (int i = 0; i < times; ++i)
            form->Timer1Timer();
    }
    PseudoTerminal pty;
};

struct Send {
    const char *pane;
    bool hex;
    std::string bytes;
};

class TxModeTest : public TransmitTest, public ::testing::WithParamInterface<Send> {};

TEST_P(TxModeTest, TxSendsThePaneAndCountsBytes) {
    const Send c = GetParam();
    form->WINTx->setPlainText(QString::fromLatin1(c.pane));
    form->SelTxHEX->setChecked(c.hex);
    click(form->BT_TX);
    // Asks for one byte more than expected, so a surplus byte would show up in the comparison. The
    // read therefore ends by its timeout, which is shortened to 100 ms where silence is expected.
    EXPECT_EQ(pty.receive(c.bytes.size() + 1, c.bytes.empty() ? 100 : 2000), c.bytes);
    // The label counts bytes on the line, not characters in the pane: "AT\nX" has 4 characters but
    // gives Tx(5).
    EXPECT_EQ(form->BT_TX->text(), QStringLiteral("Tx(%1)").arg(c.bytes.size()));
}

// A line break becomes CR LF in hex mode too, so "01 02\n0a" makes 5 bytes. In "123" the digit
// left without a partner goes out as 0x3F, while "Hello" in hex mode sends nothing and counts 0.
INSTANTIATE_TEST_SUITE_P(Tx, TxModeTest,
                         ::testing::Values(Send{"AT\nX", false, "AT\r\nX"},
                                           Send{"   ", false, "   "},
                                           Send{"01 02\n0a", true, "\x01\x02\r\n\x0a"},
                                           Send{"123", true, "\x12\x3F"}, Send{"Hello", true, ""},
                                           Send{"", false, ""}));

TEST_F(TransmitTest, TypedCharactersGoOutAsEnteredAndEveryLineBreakAsCrLf) {
    // Qt's toPlainText turns U+00A0 into an ordinary space, so a send built on it would fail here.
    const QString noBreakSpace(QChar(0x00A0));
    form->WINTx->setFocus();
    QTest::keyClicks(form->WINTx, "A" + noBreakSpace + "B");
    QTest::keyClick(form->WINTx, Qt::Key_Return, Qt::ShiftModifier); // a line separator
    QTest::keyClicks(form->WINTx, "C");
    QTest::keyClick(form->WINTx, Qt::Key_Return);
    QTest::keyClicks(form->WINTx, "D");
    click(form->BT_TX);
    // The no-break space may take more than one byte in the local encoding, so the expected length
    // is taken from the converted string.
    const std::string expected = "A" + noBreakSpace.toLocal8Bit().toStdString() + "B\r\nC\r\nD";
    EXPECT_EQ(pty.receive(expected.size() + 1), expected);
}

TEST_F(TransmitTest, TheCountGrowsUntilClearTx) {
    form->WINTx->setPlainText("01 02");
    form->SelTxHEX->setChecked(true);
    click(form->BT_TX);
    click(form->BT_TX);
    // Two sends of 2 bytes each add up; a new send does not restart the count.
    EXPECT_EQ(form->BT_TX->text(), "Tx(4)");
    click(form->BT_CLR_TX);
    EXPECT_EQ(form->BT_TX->text(), "Tx(0)");
    EXPECT_EQ(form->WINTx->toPlainText(), "");
    EXPECT_EQ(form->transmitPath().txByteTotal(), 0);
}

class LongSendTest : public TransmitTest, public ::testing::WithParamInterface<int> {};

TEST_P(LongSendTest, GoesOutWholeAndInOrder) {
    const int size = GetParam();
    QString text;
    // Position i holds i % 10, so a piece moved by anything but a multiple of ten breaks the
    // pattern, and a lost or repeated piece changes the length.
    for (int i = 0; text.size() < size; ++i)
        text += QString::number(i % 10);
    text.truncate(size);
    form->WINTx->setPlainText(text);
    click(form->BT_TX);
    EXPECT_EQ(pty.receive(static_cast<std::size_t>(size) + 1), text.toStdString());
    // The text has no line breaks, so bytes sent and characters typed are the same number.
    EXPECT_EQ(form->transmitPath().txByteTotal(), size);
}

INSTANTIATE_TEST_SUITE_P(Tx, LongSendTest, ::testing::Values(2049, 2050, 10000));

// A line that nobody reads yet: a send the port cannot hold whole is refused whole, with a
// line on standard error, so no half command reaches the device and the count stays true.
TEST_F(TransmitTest, ASendThatDoesNotFitIsRefusedWholeAndLeavesTheCount) {
    // Three fifths of the queue limit: one such send fits, but two together need six fifths and
    // cannot.
    std::string big;
    for (int i = 0; big.size() < TComm::kWriteQueueLimit * 3 / 5; ++i)
        big += "$FRCMD,line " + std::to_string(i) + ",_SendMessage,,A\r\n";
    // The pane gets bare line feeds, which sending turns back into CR LF, so big itself is the
    // byte string expected on the line.
    QString pane = QString::fromLatin1(big);
    pane.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    form->WINTx->setPlainText(pane);
    click(form->BT_TX);
    // Capturing starts after the first send, so the single line counted below belongs to the
    // refused one.
    testing::internal::CaptureStderr();
    click(form->BT_TX); // the first one still waits for the line
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("kestrum: ", 0), 0u) << said;
    EXPECT_NE(said.find("refused"), std::string::npos) << said;
    EXPECT_EQ(form->transmitPath().txByteTotal(), static_cast<std::int32_t>(big.size()));
    form->WINTx->setPlainText("END"); // room enough for this: it goes out after the first
    click(form->BT_TX);
    EXPECT_EQ(form->transmitPath().txByteTotal(), static_cast<std::int32_t>(big.size() + 3));
    const std::string line = pty.receive(big.size() + 4, 1000);
    EXPECT_EQ(line.size(), big.size() + 3);
    // EXPECT_TRUE on the comparison keeps a failure from printing both huge strings; the size
    // check above already tells a short line from a changed one.
    EXPECT_TRUE(line == big + "END") << "the line carried a torn or reordered send";
}

TEST_F(TransmitTest, NothingGoesOutWhileThePortIsClosed) {
    form->WINTx->setPlainText("A");
    click(form->BitBtn1);
    // Calls the send directly, so the result does not depend on what the button does while the
    // port is closed.
    form->SendTxText();
    EXPECT_EQ(form->BT_TX->text(), "Tx(0)");
    EXPECT_EQ(pty.receive(1, 100), "");
}

struct Period {
    const char *text;
    std::int32_t value;
};

class PeriodTest : public TransmitTest, public ::testing::WithParamInterface<Period> {};

TEST_P(PeriodTest, LeavingTheBoxTakesDigitsOnly) {
    // Starting from 9 shows that a rejected text really sets the period to 0, rather than leaving
    // a 0 that was there before.
    form->IN_TX_TM->setText("9"); // a period already running
    form->IN_TX_TMExit();
    form->IN_TX_TM->setText(GetParam().text);
    form->IN_TX_TMExit();
    EXPECT_EQ(form->transmitPath().autoTxPeriod(), GetParam().value);
    EXPECT_EQ(form->transmitPath().autoTxCountdown(), GetParam().value);
    EXPECT_EQ(form->Timer1->isActive(), GetParam().value != 0); // idle: no wake-ups
}

// Leading zeros are accepted, but a blank, a sign or a unit makes the whole text count as 0,
// without reading the digits in it. The last case is the largest 32-bit signed value.
INSTANTIATE_TEST_SUITE_P(AutoTx, PeriodTest,
                         ::testing::Values(Period{"007", 7}, Period{" 5", 0}, Period{"-5", 0},
                                           Period{"5ms", 0}, Period{"", 0},
                                           Period{"2147483647", 2147483647}));

TEST_F(TransmitTest, APeriodOutOfRangeIsRefusedAndTheRunningOneGoesOn) {
    form->IN_TX_TM->setText("3");
    form->IN_TX_TMExit();
    // One above the largest 32-bit signed value. Unlike the texts that count as 0, this raises an
    // error, and the period of 3 must survive it.
    form->IN_TX_TM->setText("2147483648");
    Guarded([this] { form->IN_TX_TMExit(); });
    EXPECT_EQ(errors, QStringList{"'2147483648' is not a valid integer value."});
    EXPECT_EQ(form->transmitPath().autoTxPeriod(), 3);
    EXPECT_EQ(form->transmitPath().autoTxCountdown(), 3);
    EXPECT_TRUE(form->Timer1->isActive());
}

TEST_F(TransmitTest, FocusLeavingTheBoxForAnotherControlTakesThePeriod) {
    // Qt delivers focus changes only within the active window, so without this the box would never
    // see the focus leave.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->IN_TX_TM->setFocus();
    QTest::keyClicks(form->IN_TX_TM, "4");
    EXPECT_EQ(form->transmitPath().autoTxPeriod(), 0); // typing alone changes nothing
    form->WINTx->setFocus();
    EXPECT_EQ(form->transmitPath().autoTxPeriod(), 4);
}

TEST_F(TransmitTest, AutoSendKeepsItsRhythmAcrossCloseAndOpen) {
    form->WINTx->setPlainText("A");
    form->IN_TX_TM->setText("3");
    form->IN_TX_TMExit();
    // The countdown goes from 3 to 1 here; the next tick sends and reloads it.
    tick(2);
    EXPECT_EQ(form->transmitPath().txByteTotal(), 0);
    tick(1);
    EXPECT_EQ(form->transmitPath().txByteTotal(), 1);
    EXPECT_EQ(pty.receive(1), "A");

    click(form->BitBtn1); // closed: the countdown runs out and reloads, nothing is sent
    tick(3);
    EXPECT_EQ(form->transmitPath().txByteTotal(), 1);
    // Three ticks on the closed port bring the countdown back to 3, so after reopening it again
    // takes two silent ticks and a third that sends.
    EXPECT_EQ(form->transmitPath().autoTxCountdown(), 3);
    click(form->BitBtn1);
    tick(2);
    EXPECT_EQ(form->transmitPath().txByteTotal(), 1);
    tick(1);
    EXPECT_EQ(form->transmitPath().txByteTotal(), 2);
    EXPECT_EQ(pty.receive(1), "A");
    EXPECT_TRUE(form->Timer1->isActive());

    click(form->BT_CLR_TX); // an empty pane sends nothing, the countdown goes on
    tick(3);
    EXPECT_EQ(form->transmitPath().txByteTotal(), 0);
    EXPECT_EQ(form->transmitPath().autoTxCountdown(), 3);
}

TEST_F(TransmitTest, APeriodOfOneSendsOnEveryTickAndZeroStopsTheTimer) {
    form->WINTx->setPlainText("B");
    form->IN_TX_TM->setText("1");
    form->IN_TX_TMExit();
    tick(5);
    EXPECT_EQ(form->transmitPath().txByteTotal(), 5);
    EXPECT_EQ(pty.receive(5), "BBBBB");
    form->IN_TX_TM->setText("0");
    form->IN_TX_TMExit();
    EXPECT_FALSE(form->Timer1->isActive());
    // A stray tick at period 0 must neither send the "B" still in the pane nor start the timer
    // again.
    tick(1);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->transmitPath().txByteTotal(), 5);
}

TEST_F(TransmitTest, TheRealTimerSendsWhileTheLoopRuns) {
    form->WINTx->setPlainText("C");
    form->IN_TX_TM->setText("2");
    form->IN_TX_TMExit();
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->transmitPath().txByteTotal() >= 3; }, 5000));
    // Clearing the period stops the timer before the total is read, so no later send can make the
    // total and the line disagree. The number of sends depends on timing, hence the comparison
    // with as many C's as were counted.
    form->IN_TX_TM->setText("");
    form->IN_TX_TMExit();
    const auto total = static_cast<std::size_t>(form->transmitPath().txByteTotal());
    EXPECT_EQ(pty.receive(total), std::string(total, 'C'));
}

} // namespace
