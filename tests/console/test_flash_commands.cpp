// The Flash tab's commands, read byte for byte from the pseudo-terminal's master side.
#include "console_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

// Presses the Flash tab's buttons with chosen field values and compares what reaches the line with
// frames written out in hex. Tables hold the accepted and the refused inputs, and a parameterized
// test runs each one: open the port, show the tab, prepare the fields, click, read. An accepted
// command also starts the baud-restore countdown at 6, while a refused one leaves it at 0. The
// closing marker frame shows that nothing else was written.
struct FrameCase {
    const char *name;
    std::function<void(TForm2 &)> prepare; // sets the fields the case differs in
    QPushButton *TForm2::*button;
    const char *frame;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of a raw byte dump.
void PrintTo(const FrameCase &c, std::ostream *os) {
    *os << c.name;
}

void defaults(TForm2 &) {}

// In these frames the two bytes after 40 40 give the length of the whole frame, high byte first:
// 00 0F is 15. The index follows the command byte as four bytes, low byte first, and Get's length
// as two more. The sector addresses fit 0x300000 plus 0x200 for every three sectors and 0xA0 for
// each one left over: sector 4 gives 0x3002A0. Sector -1 counts as unsigned 4294967295, which
// wraps to 0xAADAAA00.
const FrameCase kFrameCases[] = {
    {"GetWithDefaults", defaults, &TForm2::BitBtn1, "40 40 00 0F D0 00 00 00 00 10 00 79 1F 0D 0A"},
    {"Test", defaults, &TForm2::BitBtn4, "40 40 00 0D 90 00 00 00 00 D9 B2 0D 0A"},
    {"TxStrWithDefaultMemo", defaults, &TForm2::BT_TX,
     "40 40 00 14 D1 00 00 00 00 4D 65 6D 6F 31 0D 0A 27 10 0D 0A"},
    {"TxStrTwoLinesAtIndex10",
     [](TForm2 &f) {
         // Read as hex, so it becomes 10 00 00 00 in the frame.
         f.Edit2->setText("10");
         f.Memo1->setPlainText("AB\nCD");
     },
     &TForm2::BT_TX, "40 40 00 13 D1 10 00 00 00 41 42 0D 0A 43 44 7D E4 0D 0A"},
    // A no-break space stays one: the memo's text goes out as typed (Qt on Unix: UTF-8).
    {"TxStrKeepsNoBreakSpace",
     [](TForm2 &f) {
         f.Memo1->setPlainText(QStringLiteral("A") + QChar(0x00A0) + QLatin1Char('B'));
     },
     &TForm2::BT_TX, "40 40 00 11 D1 00 00 00 00 41 C2 A0 42 29 BE 0D 0A"},
    {"TxStrEmptyMemo", [](TForm2 &f) { f.Memo1->clear(); }, &TForm2::BT_TX,
     "40 40 00 0D D1 00 00 00 00 62 8B 0D 0A"},
    {"TxHexDropsUnpairedDigit", [](TForm2 &f) { f.Memo1->setPlainText("0102030"); },
     &TForm2::BitBtn2, "40 40 00 10 D1 00 00 00 00 01 02 03 5E 95 0D 0A"},
    {"GetSectorDefault", defaults, &TForm2::BitBtn5,
     "40 40 00 0F D0 00 00 30 00 80 00 4D 1D 0D 0A"},
    {"GetSector4", [](TForm2 &f) { f.Edit5->setText("4"); }, &TForm2::BitBtn5,
     "40 40 00 0F D0 A0 02 30 00 80 00 E8 B6 0D 0A"},
    {"GetSectorMinusOneWraps", [](TForm2 &f) { f.Edit5->setText("-1"); }, &TForm2::BitBtn5,
     "40 40 00 0F D0 00 AA DA AA 80 00 B7 CB 0D 0A"},
    {"GetKeepsLastEightIndexDigitsAndLow16LenBits",
     [](TForm2 &f) {
         // The digits kept are 23456789, sent as 89 67 45 23; the length 0x12345 keeps 0x2345,
         // sent as 45 23.
         f.Edit2->setText("123456789");
         f.Edit1->setText("12345");
     },
     &TForm2::BitBtn1, "40 40 00 0F D0 89 67 45 23 45 23 73 D1 0D 0A"},
    {"GetSkipsBlanksInIndex", [](TForm2 &f) { f.Edit2->setText(" 00 10 00 00 "); },
     &TForm2::BitBtn1, "40 40 00 0F D0 00 00 10 00 10 00 62 B8 0D 0A"},
};

class FlashFrame : public ConsoleTest, public ::testing::WithParamInterface<FrameCase> {};

} // namespace

TEST_P(FlashFrame, IsWrittenByteForByte) {
    openPort();
    showConsoleTab(0);
    GetParam().prepare(*m_console);
    const std::string expected = hexBytes(GetParam().frame);
    click((*m_console).*GetParam().button);
    EXPECT_EQ(readFrame(expected.size()), expected);
    // Checked before the marker frame goes out, so the value comes from the button's command
    // alone.
    EXPECT_EQ(m_console->baudRestoreCountdown(), 6);
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    // The read above stops at the expected size, so surplus bytes would still be waiting and would
    // come before the marker.
    expectNothingWritten();
}

INSTANTIATE_TEST_SUITE_P(WorkedFrames, FlashFrame, ::testing::ValuesIn(kFrameCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, ClrSectorWrites128ZeroBytesAtTheSectorAddress) {
    openPort();
    showConsoleTab(0);
    // The length 00 8D is 141: 13 bytes of framing, command and address plus the 128 zeros. The
    // address is the one GetSectorDefault reads from.
    const std::string expected =
        hexBytes("40 40 00 8D D1 00 00 30 00") + std::string(128, '\0') + hexBytes("18 A5 0D 0A");
    click(m_console->BitBtn6);
    EXPECT_EQ(readFrame(expected.size()), expected);
    expectNothingWritten();
}

namespace {

struct RejectedCase {
    const char *name;
    std::function<void(TForm2 &)> prepare;
    QPushButton *TForm2::*button;
};

void PrintTo(const RejectedCase &c, std::ostream *os) {
    *os << c.name;
}

// Each case spoils one input. An index with a 0x prefix is refused as a whole, not read as 0 or
// 10, and an empty length or memo is not taken as zero or as an empty frame.
const RejectedCase kRejectedCases[] = {
    {"GetWithEmptyLen", [](TForm2 &f) { f.Edit1->clear(); }, &TForm2::BitBtn1},
    {"GetWithPrefixedIndex", [](TForm2 &f) { f.Edit2->setText("0x10"); }, &TForm2::BitBtn1},
    {"TxStrWithPrefixedIndex", [](TForm2 &f) { f.Edit2->setText("0x10"); }, &TForm2::BT_TX},
    {"TxHexWithDefaultMemo", [](TForm2 &) {}, &TForm2::BitBtn2},
    {"TxHexWithEmptyMemo", [](TForm2 &f) { f.Memo1->clear(); }, &TForm2::BitBtn2},
    {"TxHexWithPrefixedIndex",
     [](TForm2 &f) {
         f.Edit2->setText("0x10");
         // A valid memo, so only the index can be the cause of the refusal.
         f.Memo1->setPlainText("01");
     },
     &TForm2::BitBtn2},
};

class RejectedField : public ConsoleTest, public ::testing::WithParamInterface<RejectedCase> {};

} // namespace

TEST_P(RejectedField, SendsNothingShowsNothingAndLeavesTheCountdown) {
    openPort();
    showConsoleTab(0);
    GetParam().prepare(*m_console);
    click((*m_console).*GetParam().button);
    EXPECT_EQ(m_console->baudRestoreCountdown(), 0);
    // With nothing sent there is no speed to restore, so the timer must not run either.
    EXPECT_FALSE(m_console->Timer1.isActive());
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    expectNothingWritten();
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, RejectedField, ::testing::ValuesIn(kRejectedCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, SectorTextThatIsNoIntegerShowsTheConversionErrorAndSendsNothing) {
    openPort();
    showConsoleTab(0);
    // These letters would pass as hex digits, but the sector box takes an integer, and unlike the
    // refusals above this one shows a message.
    m_console->Edit5->setText("abc");
    for (QPushButton *button : {m_console->BitBtn5, m_console->BitBtn6}) {
        // Emptied for each button, so both must report the error themselves, exactly once.
        m_errors.clear();
        click(button);
        EXPECT_EQ(m_errors, QStringList{"'abc' is not a valid integer value."});
        EXPECT_EQ(m_console->baudRestoreCountdown(), 0);
    }
    expectNothingWritten();
}

TEST_F(ConsoleTest, MemoTooLongForOneFrameIsRefusedWithAMessage) {
    openPort();
    showConsoleTab(0);
    // 5 bytes of head and 65522 of text fill the 16-bit length exactly.
    m_console->Memo1->setPlainText(QString(65522, 'x'));
    click(m_console->BT_TX);
    const std::string frame = readFrame(65535);
    ASSERT_EQ(frame.size(), 65535U);
    EXPECT_EQ(frame.substr(0, 5), hexBytes("40 40 FF FF D1"));
    EXPECT_EQ(frame.substr(65533), "\r\n");
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();

    // The accepted frame left the countdown at 6. Unless it is run down first, the 0 expected
    // after the refusal would prove nothing.
    ticks(6); // the restore done: nothing pending
    ASSERT_EQ(m_console->baudRestoreCountdown(), 0);
    // One character more makes 65523 + 5 = 65528 bytes, just over the 65527 named in the message;
    // with the 8 other bytes of the frame the length would no longer fit 16 bits.
    m_console->Memo1->setPlainText(QString(65523, 'x'));
    click(m_console->BT_TX);
    EXPECT_EQ(m_errors, QStringList{"Data too long for one frame: at most 65527 bytes."});
    EXPECT_EQ(m_console->baudRestoreCountdown(), 0);
    expectNothingWritten();
}

TEST_F(ConsoleTest, ClrButtonLeavesTheMemoAndSendsNothing) {
    openPort();
    showConsoleTab(0);
    click(m_console->BitBtn3);
    EXPECT_EQ(m_console->Memo1->toPlainText(), "Memo1\n");
    EXPECT_EQ(m_console->baudRestoreCountdown(), 0);
    expectNothingWritten();
}
