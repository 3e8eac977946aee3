// A device that vanishes while open: silence, refused writes, the owner told, and recovery by Close
// and Open.
#include "adapter.h"
#include "bytes.h"
#include "port/comm.h"
#include "pty.h"
#include "receiver.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

// Traffic before the unplug proves that the port and receiver work, so the silence afterwards can
// only come from the lost device. The receiver keeps what it got across both openings, which is
// why the last wait asks for 16 + 24 = 40 bytes and not just the 24 new ones.
TEST(FaultTest, VanishedDeviceEndsBothDirectionsSilentlyAndCloseOpenRecovers) {
    Adapter adapter;
    TComm port;
    Receiver receiver(port);
    port.setCommName(adapter.portName());
    port.OpenPort();
    const Bytes before = pattern(16);
    adapter.line().send(before);
    ASSERT_TRUE(receiver.waitForBytes(before.size()));

    adapter.unplug();
    const Bytes block = pattern(1000);
    bool refused = false;
    // A block may still be accepted just after the unplug, so the loop tries for up to 200 x 5 ms,
    // about a second, and stops at the first refusal.
    for (int i = 0; i < 200 && !refused; ++i) {
        refused = !port.WritePortData(bytesOf(block), static_cast<std::uint16_t>(block.size()));
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(refused) << "a failed write must end transmission";
    EXPECT_TRUE(port.WriteFailed());
    // A single byte is refused too, so the refusal follows from the failed state and not from the
    // size of the block.
    EXPECT_FALSE(port.WritePortData(bytesOf(block), 1));
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(receiver.waitForNotice(100ms));
    EXPECT_EQ(port.DeliverReceivedData(), 0u);

    adapter.replug();
    // The failed state lasts until the port is closed and opened again. The device has to be back
    // before OpenPort, since the port name is not set anew.
    port.ClosePort();
    port.OpenPort();
    EXPECT_FALSE(port.WriteFailed());
    const Bytes after = pattern(24, 5);
    adapter.line().send(after);
    ASSERT_TRUE(receiver.waitForBytes(before.size() + after.size()));
    EXPECT_TRUE(port.WritePortData(bytesOf(block), static_cast<std::uint16_t>(block.size())));
    EXPECT_EQ(adapter.line().receive(block.size()), block);
    port.ClosePort();
}

TEST(FaultTest, ThrowingNoticeEndsReceptionWithoutEndingTheProgram) {
    PseudoTerminal pty;
    TComm port;
    Receiver receiver(port);
    // Keeps the receiver's own handler so that it can be put back. Both swaps happen while the
    // port is closed, when no reader thread can be calling the handler.
    const auto notice = port.OnDataWaiting;
    port.OnDataWaiting = [] { throw std::runtime_error("no event queue"); };
    port.setCommName(pty.slavePath());
    port.OpenPort();
    const Bytes sent = pattern(10);
    pty.send(sent);
    // A fixed wait, because with the throwing handler no notice can wake the receiver.
    std::this_thread::sleep_for(100ms);
    port.DeliverReceivedData(); // the chunk read before the failure is still there
    EXPECT_EQ(receiver.bytes(), sent);

    port.ClosePort();
    port.OnDataWaiting = notice;
    port.OpenPort();
    pty.send(sent);
    ASSERT_TRUE(receiver.waitForBytes(2 * sent.size()));
    port.ClosePort();
}

TEST(FaultTest, TheDeviceGoingAwayIsToldOnceAndACloseIsNot) {
    Adapter adapter;
    TComm port;
    Receiver receiver(port);
    std::atomic<int> gone{0};
    port.OnDeviceGone = [&] { ++gone; };
    port.setCommName(adapter.portName());
    port.OpenPort();
    // A close and reopen comes first, so that a close wrongly told as a lost device would show in
    // the check for 0 below.
    port.ClosePort();
    port.OpenPort();
    const Bytes sent = pattern(40);
    adapter.line().send(sent);
    ASSERT_TRUE(receiver.waitForBytes(sent.size()));
    EXPECT_EQ(gone, 0);

    adapter.unplug();
    // Polls for at most 100 x 10 ms; the counter is atomic because the handler may run on another
    // thread than this one.
    for (int i = 0; i < 100 && gone == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(gone, 1) << "within a second";
    EXPECT_TRUE(port.isOpen()) << "the owner decides about closing";
    port.ClosePort();
    EXPECT_EQ(gone, 1);
}
