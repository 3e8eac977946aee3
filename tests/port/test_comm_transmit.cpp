// Transmission: whole blocks in call order, refused writes, the queue bound, close mid-write.
#include "bytes.h"
#include "hexbytes.h"
#include "port/comm.h"
#include "pty.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

struct TransmitTest : ::testing::Test {
    PseudoTerminal pty;
    TComm port;

    void SetUp() override {
        port.setCommName(pty.slavePath());
        port.OpenPort();
    }
    bool write(const Bytes &bytes) {
        return port.WritePortData(bytesOf(bytes), static_cast<std::uint16_t>(bytes.size()));
    }
};

} // namespace

TEST_F(TransmitTest, BlocksGoOutWholeAndInCallOrder) {
    // Large enough that the pty takes each in several pieces.
    const std::vector<Bytes> blocks = {pattern(65535, 1), pattern(3, 2), pattern(40000, 3)};
    Bytes expected;
    for (const auto &block : blocks) {
        ASSERT_TRUE(write(block));
        expected.insert(expected.end(), block.begin(), block.end());
    }
    EXPECT_EQ(pty.receive(expected.size()), expected);
    // Counted once the device has taken a block, so a cut-short send can say what went out.
    for (int i = 0; i < 500 && port.WrittenBytes() < expected.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(port.WrittenBytes(), expected.size());
}

TEST_F(TransmitTest, ControlAndHighBytesPassUnchangedBothWays) {
    const Bytes special = hexBytes("00 11 13 FF 0D 0A 03 1A");
    ASSERT_TRUE(write(special));
    EXPECT_EQ(pty.receive(special.size()), special);

    Bytes received;
    port.OnReceiveData = [&](TComm *, const std::uint8_t *buffer, std::uint16_t length) {
        received.insert(received.end(), buffer, buffer + length);
    };
    pty.send(special);
    for (int i = 0; i < 100 && received.size() < special.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        port.DeliverReceivedData();
    }
    EXPECT_EQ(received, special);
}

TEST_F(TransmitTest, RefusedWritesSendNothing) {
    const std::uint8_t byte = 0x55;
    EXPECT_FALSE(port.WritePortData(&byte, 0));
    port.ClosePort();
    EXPECT_FALSE(port.WritePortData(&byte, 1));
    port.OpenPort();
    EXPECT_EQ(pty.receive(1, 100), Bytes{});
}

TEST_F(TransmitTest, StalledLineFillsTheQueueToItsBoundThenRefuses) {
    const Bytes block = pattern(65535);
    std::size_t accepted = 0;
    // The pty itself swallows some before it stalls; the rest must stop at the bound.
    while (accepted < 4 * TComm::kWriteQueueLimit && write(block))
        accepted += block.size();
    EXPECT_GE(accepted, TComm::kWriteQueueLimit - block.size());
    EXPECT_LT(accepted, 2 * TComm::kWriteQueueLimit);

    // The bound is about memory, not a verdict: once the line moves, writes are taken again.
    EXPECT_EQ(pty.receive(accepted, 2000).size(), accepted);
    EXPECT_TRUE(write(block));
}

TEST_F(TransmitTest, CloseDuringALongWriteDropsTheRestAndReturns) {
    const Bytes block = pattern(65535);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(write(block));
    // Nobody reads the master, so the writer is stuck inside the first blocks here.
    port.ClosePort();
    EXPECT_FALSE(port.isOpen());
    EXPECT_LT(pty.receive(20 * block.size(), 100).size(), 20 * block.size());
}

TEST_F(TransmitTest, WriteRoomIsWhatTheQueueStillTakes) {
    EXPECT_EQ(port.WriteRoom(), TComm::kWriteQueueLimit);
    const Bytes block = pattern(65535);
    while (port.WriteRoom() >= block.size())
        ASSERT_TRUE(write(block)) << "refused with room " << port.WriteRoom();
    // Room only grows while the writer works, so what it tells is taken whole.
    EXPECT_TRUE(write(pattern(port.WriteRoom())));
    EXPECT_FALSE(port.WriteFailed()) << "a full queue is no failed write";
    port.ClosePort();
    EXPECT_EQ(port.WriteRoom(), 0u);
}
