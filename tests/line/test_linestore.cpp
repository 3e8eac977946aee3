// The line settings stored per port under names of their own, and the reopen choice.
#include "app/kit/regg.h"
#include "app/kit/settingsstore.h"
#include "app/line/linestore.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
class LineStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore().clear(); }
    void TearDown() override { SettingsStore().clear(); }
};
} // namespace

TEST_F(LineStoreTest, EachPortKeepsItsOwnLineUnderItsOwnNames) {
    const StoredLine usb{{74880, 7, Parity::Even, StopBits::Two, FlowControl::RtsCts}, 15};
    const StoredLine acm{{9600, 8, Parity::None, StopBits::One, FlowControl::XonXoff}, {}};
    const StoredLine com{{115200}, 4};
    WriteStoredLine("/dev/ttyUSB0", usb);
    WriteStoredLine("/dev/ttyACM0", acm);
    WriteStoredLine("COM3", com);
    EXPECT_EQ(ReadStoredLine("/dev/ttyUSB0"), usb);
    EXPECT_EQ(ReadStoredLine("/dev/ttyACM0"), acm);
    EXPECT_EQ(ReadStoredLine("COM3"), com);
    EXPECT_FALSE(ReadStoredLine("/dev/ttyUSB1"));
    // A port name is one name, never a path of groups that another name could share.
    EXPECT_FALSE(ReadStoredLine("/dev"));
    EXPECT_FALSE(ReadStoredLine("%2Fdev%2FttyUSB0"));
    EXPECT_EQ(ReadSetting("LinePorts/COM3/Line"), "115200 8N1");
    EXPECT_EQ(ReadSetting("LinePorts/%2Fdev%2FttyUSB0/Line"), "74880 7E2 RTS/CTS");
    // None of the five specified names is touched.
    for (const char *name : {"AutoCOM", "COM", "BPS", "Clock", "HEX2ASCII"})
        EXPECT_FALSE(SettingsStore().contains(QLatin1String(name))) << name;
}

TEST_F(LineStoreTest, DamagedValuesReadAsNothingStored) {
    WriteSetting("LinePorts/COM3/Line", "fast 8N1");
    EXPECT_FALSE(ReadStoredLine("COM3"));
    // A value of another type must not stop an open.
    SettingsStore().setValue(QStringLiteral("LinePorts/COM4/Line"), QStringList{"1", "2"});
    EXPECT_FALSE(ReadStoredLine("COM4"));
    WriteSetting("LinePorts/COM5/Line", "4800 8N1");
    WriteSetting("LinePorts/COM5/SpeedEntry", "x1");
    EXPECT_EQ(ReadStoredLine("COM5"), (StoredLine{{4800}, {}}));
}

TEST_F(LineStoreTest, AnOpenTakesTheStoredLineAndItsSpeedOnlyOverTheSameListEntry) {
    // Nothing stored: the line the speed list makes, 8N1 without flow control.
    EXPECT_EQ(LineForOpen("COM3", 38400, 3), LineSettings{38400});
    EXPECT_TRUE(SettingsStore().allKeys().isEmpty()) << "an open writes nothing";

    // Framing set in the window at the list's speed: the list keeps deciding the speed.
    RememberLine("COM3", {115200, 7, Parity::Even}, false, 15);
    EXPECT_EQ(LineForOpen("COM3", 9600, 11), (LineSettings{9600, 7, Parity::Even}));
    // A speed chosen in the window holds while the list shows the entry it was chosen over.
    RememberLine("COM3", {74880, 7, Parity::Even}, true, 15);
    EXPECT_EQ(LineForOpen("COM3", 115200, 15), (LineSettings{74880, 7, Parity::Even}));
    EXPECT_EQ(LineForOpen("COM3", 9600, 11), (LineSettings{9600, 7, Parity::Even}));
    // Framing changed later at the same speed keeps that speed's entry.
    RememberLine("COM3", {74880, 8, Parity::None, StopBits::Two}, false, 15);
    EXPECT_EQ(LineForOpen("COM3", 115200, 15),
              (LineSettings{74880, 8, Parity::None, StopBits::Two}));
    // The list's speed came back (an Open with another entry): the old choice is dropped.
    RememberLine("COM3", {9600, 8, Parity::None, StopBits::Two}, false, 11);
    EXPECT_EQ(LineForOpen("COM3", 115200, 15),
              (LineSettings{115200, 8, Parity::None, StopBits::Two}));
    EXPECT_EQ(LineForOpen("COM4", 115200, 15), LineSettings{115200});
}

TEST_F(LineStoreTest, RememberingWhatIsStoredWritesNothing) {
    RememberLine("COM3", {74880, 7, Parity::Even}, true, 15);
    const QString file = SettingsStore().fileName();
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    RememberLine("COM3", {74880, 7, Parity::Even}, false, 11);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(LineStoreTest, TheReopenChoiceIsOffUntilStoredOn) {
    EXPECT_FALSE(ReadReopenChoice());
    WriteReopenChoice(true);
    EXPECT_TRUE(ReadReopenChoice());
    EXPECT_EQ(ReadSetting("ReopenOnReturn"), "1");
    WriteReopenChoice(false);
    EXPECT_FALSE(ReadReopenChoice());
    WriteSetting("ReopenOnReturn", "true");
    EXPECT_FALSE(ReadReopenChoice());
}
