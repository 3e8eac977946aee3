// The line speed restore: Test's 38400 at once, the selected speed back on the sixth tick.
#include "console_fixture.h"

#include <QComboBox>
#include <QPushButton>

#include "app/mainwindow/tcombobox.h"

namespace {

// Pairs the text of a speed entry with the line rate it must select; an entry may be a plain
// number or a named preset, such as Lq7 for 115200.
struct RestoreCase {
    const char *entry;
    unsigned speed;
};

// Makes failures name the entry rather than dump the struct's bytes.
void PrintTo(const RestoreCase &c, std::ostream *os) {
    *os << c.entry;
}

class TestCommandRestore : public ConsoleTest, public ::testing::WithParamInterface<RestoreCase> {};

} // namespace

TEST_P(TestCommandRestore, SwitchesTo38400AtOnceAndBringsTheSelectionBackOnTheSixthTick) {
    openPort(QString::fromLatin1(GetParam().entry));
    // A fatal check, since bringing the selection back proves nothing if the port did not start at
    // the selected speed.
    ASSERT_EQ(lineSpeed(), GetParam().speed);
    showConsoleTab(0);

    click(m_console->BitBtn4);
    EXPECT_EQ(lineSpeed(), 38400U);
    // The 13 bytes are two of mark, two of length, five of payload, two of CRC and two of line
    // break; the length field 00 0D counts them all.
    EXPECT_EQ(readFrame(13), hexBytes("40 40 00 0D 90 00 00 00 00 D9 B2 0D 0A"));
    EXPECT_TRUE(m_console->Timer1.isActive());

    // Five ticks take the countdown from 6 to 1, the last value at which 38400 must still hold.
    // For the Lq5 row both speeds are 38400, so there the countdown and the timer carry the test.
    ticks(5);
    EXPECT_EQ(lineSpeed(), 38400U);
    EXPECT_EQ(m_console->baudRestoreCountdown(), 1);
    ticks(1);
    EXPECT_EQ(lineSpeed(), GetParam().speed);
    EXPECT_EQ(m_console->baudRestoreCountdown(), 0);
    // Nothing pending: the timer sleeps until the next frame.
    EXPECT_FALSE(m_console->Timer1.isActive());
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(PlainAndPreset, TestCommandRestore,
                         ::testing::Values(RestoreCase{"9600", 9600}, RestoreCase{"Lq7", 115200},
                                           RestoreCase{"Lq5", 38400}),
                         [](const auto &info) { return std::string(info.param.entry); });

TEST_F(ConsoleTest, RestoreComesSixTicksAfterTheLastFrameNotTheFirst) {
    openPort(QStringLiteral("9600"));
    showConsoleTab(0);
    click(m_console->BitBtn4);
    ASSERT_EQ(lineSpeed(), 38400U);
    // The count falls from 6 to 3 here, and the second frame sets it back to 6. The five ticks
    // after it end eight ticks after the first frame, so a countdown that was not reloaded would
    // already have restored 9600.
    ticks(3);
    click(m_console->BitBtn1);
    EXPECT_EQ(m_console->baudRestoreCountdown(), 6);
    ticks(5);
    EXPECT_EQ(lineSpeed(), 38400U) << "restored six ticks after the first frame";
    ticks(1);
    EXPECT_EQ(lineSpeed(), 9600U);
    (void)readFrame(13 + 15);
}

TEST_F(ConsoleTest, RestoreTakesTheSpeedSelectedAtTheTick) {
    openPort(QStringLiteral("9600"));
    showConsoleTab(0);
    click(m_console->BitBtn1);
    // The selection changes while the countdown runs. The restore must read it when the count runs
    // out; a speed remembered at the click would bring back 9600 instead of 57600.
    m_main->SelBPS->setCurrentIndex(m_main->SelBPS->findText(QStringLiteral("57600")));
    ticks(6);
    EXPECT_EQ(lineSpeed(), 57600U);
}

TEST_F(ConsoleTest, WithThePortClosedNothingIsWrittenAndTheCountdownStillRuns) {
    openPort(QStringLiteral("9600"));
    // The same button opens and closes the port, and its caption names the next action, so "Open"
    // confirms that the port is now closed.
    click(m_main->BitBtn1);
    ASSERT_EQ(m_main->BitBtn1->text(), QStringLiteral("Open"));
    showConsoleTab(0);

    click(m_console->BitBtn4);
    // With the port closed there is no line to measure, so the speed is read from the port
    // object's own setting.
    EXPECT_EQ(m_main->Comm1.BaudRate(), 38400U);
    EXPECT_EQ(m_console->baudRestoreCountdown(), 6);
    EXPECT_TRUE(m_console->Timer1.isActive());
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    ticks(6);
    EXPECT_EQ(m_main->Comm1.BaudRate(), 9600U);
    EXPECT_FALSE(m_console->Timer1.isActive());

    // Opened again, the first bytes on the line are the marker: the dropped frame never came.
    click(m_main->BitBtn1);
    // Without an open port the check below could not tell a dropped frame from one that was kept
    // and sent late.
    ASSERT_EQ(m_main->BitBtn1->text(), QStringLiteral("Close"));
    expectNothingWritten();
}

TEST_F(ConsoleTest, TimerSleepsUntilAFrameIsSentAndAFrameMeanwhileKeepsItRunning) {
    EXPECT_FALSE(m_console->Timer1.isActive());
    // At 1000 ms a tick, six ticks put the restore about six seconds after the last frame.
    EXPECT_EQ(m_console->Timer1.interval(), 1000);
    m_console->SendDeviceFrame("x");
    ASSERT_TRUE(m_console->Timer1.isActive());
    ticks(2);
    // Two ticks have brought the count to 4; the second frame must reload it to 6 without stopping
    // the timer.
    m_console->SendDeviceFrame("x");
    EXPECT_TRUE(m_console->Timer1.isActive());
    EXPECT_EQ(m_console->baudRestoreCountdown(), 6);
}
