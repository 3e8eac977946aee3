// Console commands pressed in the real windows reach the simulated tracker as valid frames,
// are stored or answered, and the answers show in the receive pane.
#include "consolesim.h"

#include "app/pane/rxpane.h"
#include "hexbytes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The hex rendering of everything received: two digits and a space per byte, however the
// bytes were split into chunks.
std::string paneHex(const std::string &bytes) {
    return spacedHex(bytes) + ' ';
}

// A read answer for sector 4 (0x3002A0): its 128 bytes between the frame's head and tail.
std::string sectorFourRead(char fill, std::string_view crc) {
    return hexBytes("40 40 00 8F D0 A0 02 30 00 80 00") + std::string(128, fill) + hexBytes(crc) +
           hexBytes("0D 0A");
}

} // namespace

TEST_F(ConsoleSimTest, TxStrStoresTheMemoAndGetReadsItBack) {
    m_console->Edit2->setText(QStringLiteral("0"));
    m_console->Memo1->setPlainText(QStringLiteral("AB"));
    click(m_console->BT_TX);
    const std::string stored = hexBytes("40 40 00 0F D1 00 00 00 00 02 00 A4 6F 0D 0A");
    ASSERT_EQ(waitForReceivePane(paneHex(stored)), paneHex(stored)) << m_sim->log();

    m_console->Edit1->setText(QStringLiteral("2"));
    click(m_console->BitBtn1);
    const std::string read = hexBytes("40 40 00 11 D0 00 00 00 00 02 00 41 42 5C C9 0D 0A");
    EXPECT_EQ(waitForReceivePane(paneHex(stored + read)), paneHex(stored + read)) << m_sim->log();
    expectOnlyGoodFrames(2);
}

TEST_F(ConsoleSimTest, ClrSectorErasesTheSectorThatGetSectorReads) {
    m_console->Edit5->setText(QStringLiteral("4"));
    click(m_console->BitBtn5);
    const std::string erased = sectorFourRead('\xFF', "C9 6A");
    ASSERT_EQ(waitForReceivePane(paneHex(erased)), paneHex(erased)) << m_sim->log();

    click(m_console->BitBtn6);
    const std::string cleared = hexBytes("40 40 00 0F D1 A0 02 30 00 80 00 50 D7 0D 0A");
    ASSERT_EQ(waitForReceivePane(paneHex(erased + cleared)), paneHex(erased + cleared));

    click(m_console->BitBtn5);
    const std::string zeros = sectorFourRead('\0', "24 C3");
    const std::string all = erased + cleared + zeros;
    EXPECT_EQ(waitForReceivePane(paneHex(all)), paneHex(all)) << m_sim->log();
    expectOnlyGoodFrames(3);
}

TEST_F(ConsoleSimTest, TestIsAnsweredWithTheTrackersNameInTextWithHex) {
    m_main->SelRxHEX->setChecked(false);
    m_main->SelHEX2ASC->setChecked(true);
    click(m_console->BitBtn4);
    // The answer 40 40 00 18 90 "TRACKER-SIM 1.0" 24 0F 0D 0A: its unprintable bytes as hex.
    const std::string shown = "@@001890TRACKER-SIM 1.0$0F\r\n";
    EXPECT_EQ(waitForReceivePane(shown), shown) << m_sim->log();
    expectOnlyGoodFrames(1);
}
