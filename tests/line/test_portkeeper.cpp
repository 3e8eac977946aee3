// The device going away under the open port: the notice within a second, and with reopen on,
// the same device opened again at its return with the same line, the gap marked.
#include "adapter.h"
#include "app/kit/appclock.h"
#include "app/line/portkeeper.h"
#include "port/comm.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Unplugs and replugs a device under an open TComm and checks what PortKeeper does with reopen off
// and on. The keeper reports through two callbacks that fill notices and gaps, while received
// bytes pass from OnDataWaiting through a queued DeliverReceivedData to OnReceiveData and into one
// string. The clock gives a fixed date and a time that steps with each reading, so messages can be
// compared whole. The tests tell the keeper about an open with opened() and about the user's Close
// with closed().
class SteppedClock : public ClockSource {
public:
    std::string dateText(Time) override { return "2024-5-1"; }
    // The first reading is 9:05:10 and the second 9:05:11. The exact texts below therefore also
    // require one reading for each loss or return, shared by its notice and its gap mark.
    std::string timeText(Time) override { return "9:05:" + std::to_string(10 + m_reading++); }

private:
    int m_reading = 0;
};

class PortKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppClock(&clock);
        port.OnDataWaiting = [this] {
            // Queued on the keeper, so delivery runs from its thread's event loop and not inside
            // the callback; the tests must keep that loop running to receive anything.
            QMetaObject::invokeMethod(
                &keeper, [this] { port.DeliverReceivedData(); }, Qt::QueuedConnection);
        };
        port.OnReceiveData = [this](TComm *, const std::uint8_t *data, std::uint16_t length) {
            received.append(reinterpret_cast<const char *>(data), length);
        };
        port.setCommName(adapter.portName());
    }
    void TearDown() override {
        port.ClosePort();
        // The clock is a member of this fixture, so the application must let go of it before the
        // fixture is destroyed.
        SetAppClock(nullptr);
    }
    void open() {
        port.OpenPort();
        keeper.opened();
    }

    SteppedClock clock;
    Adapter adapter;
    TComm port;
    std::vector<std::string> notices;
    std::vector<std::string> gaps;
    std::string received;
    // Declared last, so it is built after the port and the lists its callbacks fill, and destroyed
    // before them.
    PortKeeper keeper{port,
                      {[this](const std::string &n) { notices.push_back(n); },
                       [this](const std::string &g) { gaps.push_back(g); }}};
};

} // namespace

TEST_F(PortKeeperTest, TheDeviceGoneIsSaidWithinASecondAndThePortStaysAsSpecified) {
    open();
    adapter.line().send("$GPRMC");
    ASSERT_TRUE(QTest::qWaitFor([&] { return received == "$GPRMC"; }, 2000));
    adapter.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.empty(); }, 1000));
    EXPECT_EQ(notices[0], "The device on " + adapter.portName() + " went away at 9:05:10");
    EXPECT_TRUE(port.isOpen()) << "without reopen the port stays open and silent";
    // away() stands for waiting to reopen, not for a missing device, so it stays false with reopen
    // off.
    EXPECT_FALSE(keeper.away());
    adapter.replug();
    QTest::qWait(3 * PortKeeper::kLookMs);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(gaps.empty());
}

TEST_F(PortKeeperTest, WithReopenOnTheSameDeviceComesBackWithTheSameLineAndTheGapMarked) {
    keeper.setReopen(true);
    const LineSettings line{74880, 8, Parity::None, StopBits::Two, FlowControl::XonXoff};
    // Set while the port is closed, so the first open and the later reopen both have to apply it.
    port.setLineSettings(line);
    (void)port.setModemLine(ModemLine::Dtr, false); // closed: kept for the open
    open();
    adapter.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keeper.away(); }, 1000));
    EXPECT_EQ(notices.at(0), "The device on " + adapter.portName() +
                                 " went away at 9:05:10; it is reopened when it returns");
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(keeper.awayNotice(), "Not sent: the device on " + adapter.portName() +
                                       " has been away since 9:05:10; it is reopened when it "
                                       "returns");
    QTest::qWait(2 * PortKeeper::kLookMs); // looking while it is away finds nothing
    EXPECT_TRUE(keeper.away());

    adapter.replug();
    const auto back = std::chrono::steady_clock::now();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keeper.away(); }, 3000));
    // The wait allows three seconds, but the return must be noticed within one; the two limits
    // tell a slow reopen from none at all.
    EXPECT_LT(std::chrono::steady_clock::now() - back, std::chrono::seconds(1));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.lineSettings(), line);
    EXPECT_FALSE(port.modemLine(ModemLine::Dtr));
    // Read from the device's side, so the speed was really set on the line that came back and not
    // just remembered by the port.
    EXPECT_EQ(adapter.line().lineSpeed(), 74880u);
    EXPECT_TRUE(adapter.line().lineSettings().c_cflag & CSTOPB);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0], "\r\n========" + adapter.portName() +
                           " gone 2024-5-1  9:05:10, back 2024-5-1  9:05:11========\r\n");
    EXPECT_EQ(notices.back(), "The device on " + adapter.portName() +
                                  " went away at 9:05:10 and was reopened at 9:05:11");

    // Every byte sent after the return arrives.
    std::string sent;
    for (int i = 0; i < 50; ++i)
        sent += "$GPGGA," + std::to_string(i) + "\r\n";
    adapter.line().send(sent);
    // Waiting for at least the sent size lets surplus bytes through to the comparison, which then
    // catches doubled as well as lost data.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= sent.size(); }, 3000));
    EXPECT_EQ(received, sent);

    // A second loss is told and waited out the same way.
    adapter.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keeper.away(); }, 1000));
    keeper.closed(); // the user pressed Close meanwhile
    adapter.replug();
    QTest::qWait(3 * PortKeeper::kLookMs);
    EXPECT_FALSE(port.isOpen());
    // Still the one mark from the first return: closed() ended the wait, so the replugged device
    // is left alone.
    EXPECT_EQ(gaps.size(), 1u);
}
