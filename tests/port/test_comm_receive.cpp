// Reception: chunking by size and gap, ordered hand-over, and the notice that drives the drain.
#include "bytes.h"
#include "port/comm.h"
#include "pty.h"
#include "receiver.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Who wakes when a chunk ends by its gap: the reader, which then raises a notice, or the
// receiving thread itself, on the port's gap alarm, at once or in batches as the main window
// takes them. Every rule holds either way.
enum class GapEnds { ReaderTimesThem, AlarmRings, AlarmRingsForBatches };

struct ReceiveTest : ::testing::TestWithParam<GapEnds> {
    PseudoTerminal pty;
    TComm port;
    Receiver receiver{port};

    void SetUp() override {
        if (GetParam() != GapEnds::ReaderTimesThem &&
            !receiver.watchGapEnds(GetParam() == GapEnds::AlarmRings ? 0ms : 250ms))
            GTEST_SKIP() << "this system's ports have no gap alarm";
        port.setCommName(pty.slavePath());
        port.OpenPort();
    }
    // The reader calls into the receiver, so it must stop before the receiver goes.
    void TearDown() override { port.ClosePort(); }

    // Two chunks, a gap apart, waiting undelivered behind one notice.
    const Bytes early = pattern(4, 1), late = pattern(8, 2);
    bool twoChunksWaiting() {
        pty.send(early);
        std::this_thread::sleep_for(70ms);
        pty.send(late);
        std::this_thread::sleep_for(70ms);
        return receiver.waitForNotice(1s);
    }
};

std::vector<std::size_t> sizes(const std::vector<Bytes> &chunks) {
    std::vector<std::size_t> out;
    for (const auto &chunk : chunks)
        out.push_back(chunk.size());
    return out;
}

} // namespace

TEST_P(ReceiveTest, SilenceOfMoreThanThirtyMsEndsAChunk) {
    const Bytes first = pattern(10, 1), second = pattern(20, 2);
    pty.send(first);
    std::this_thread::sleep_for(100ms);
    pty.send(second);
    ASSERT_TRUE(receiver.waitForBytes(30));
    ASSERT_EQ(receiver.chunks, (std::vector<Bytes>{first, second}));
}

TEST_P(ReceiveTest, AChunkEndedByItsGapIsAnnouncedOnlyWhenTheReaderTimesTheGap) {
    pty.send(pattern(10));
    ASSERT_TRUE(receiver.waitForBytes(10));
    EXPECT_EQ(receiver.notices(), GetParam() == GapEnds::ReaderTimesThem ? 1 : 0);
}

TEST_P(ReceiveTest, BacklogWhileReceiverIsBusyComesOutInFullChunksInOrder) {
    const Bytes sent = pattern(5000);
    pty.send(sent);
    std::this_thread::sleep_for(200ms); // the UI is busy: nothing drains meanwhile

    EXPECT_EQ(receiver.notices(), 1) << "a flood must raise one notice, not one per chunk";
    const std::size_t delivered = port.DeliverReceivedData();
    EXPECT_EQ(delivered, receiver.chunks.size());
    EXPECT_EQ(receiver.bytes(), sent);
    ASSERT_FALSE(receiver.chunks.empty());
    EXPECT_EQ(receiver.chunks.front().size(), 2048u);
    for (std::size_t size : sizes(receiver.chunks)) {
        EXPECT_GE(size, 1u);
        EXPECT_LE(size, 2048u);
    }
}

TEST_P(ReceiveTest, InputBeforeOpenIsNeverDelivered) {
    port.ClosePort();
    pty.send(pattern(100, 7));
    std::this_thread::sleep_for(20ms); // let the pty pass it on to the slave's queue
    port.OpenPort();
    const Bytes fresh = {0x42};
    pty.send(fresh);
    ASSERT_TRUE(receiver.waitForBytes(1));
    std::this_thread::sleep_for(50ms);
    port.DeliverReceivedData();
    EXPECT_EQ(receiver.bytes(), fresh);
}

TEST_P(ReceiveTest, ChunksReadBeforeCloseAreDeliveredAfterIt) {
    const Bytes sent = pattern(300);
    pty.send(sent);
    ASSERT_TRUE(receiver.waitForNotice(1s));
    port.ClosePort();
    EXPECT_GE(port.DeliverReceivedData(), 1u);
    EXPECT_EQ(receiver.bytes(), sent);
}

TEST_P(ReceiveTest, BytesTakenFromTheDriverJustBeforeCloseAreNotLost) {
    const Bytes sent = pattern(50);
    pty.send(sent);
    // Closed the moment the reader holds them all, while the chunk's gap is not over yet; bytes
    // still in the driver at a close are the driver's to drop.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (port.ReceivedBytes() < sent.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(port.ReceivedBytes(), sent.size());
    port.ClosePort();
    port.DeliverReceivedData();
    EXPECT_EQ(receiver.bytes(), sent);
}

TEST_P(ReceiveTest, ChunkQueuedDuringADrainIsNeitherLostNorRepeated) {
    const Bytes first = pattern(10, 1), second = pattern(20, 2);
    bool sentSecond = false;
    port.OnReceiveData = [&](TComm *, const std::uint8_t *buffer, std::uint16_t length) {
        receiver.chunks.emplace_back(buffer, buffer + length);
        if (!sentSecond) {
            sentSecond = true;
            pty.send(second);
            std::this_thread::sleep_for(100ms); // the reader queues it while we are busy
        }
    };
    pty.send(first);
    // Either this drain takes the second chunk as well, or a new notice arrives for it.
    ASSERT_TRUE(receiver.waitForBytes(30));
    std::this_thread::sleep_for(50ms);
    port.DeliverReceivedData();
    EXPECT_EQ(receiver.chunks, (std::vector<Bytes>{first, second}));
}

TEST_P(ReceiveTest, NestedDrainFromTheHandlerKeepsOrderAndDeliversEachChunkOnce) {
    const std::vector<Bytes> sent = {pattern(5, 1), pattern(6, 2), pattern(7, 3)};
    for (const auto &burst : sent) {
        pty.send(burst);
        std::this_thread::sleep_for(70ms);
    }
    std::size_t nested = 0;
    port.OnReceiveData = [&](TComm *sender, const std::uint8_t *buffer, std::uint16_t length) {
        receiver.chunks.emplace_back(buffer, buffer + length);
        if (receiver.chunks.size() == 1)
            nested = sender->DeliverReceivedData(); // an error box's event loop does this
    };
    EXPECT_EQ(port.DeliverReceivedData(), 1u);
    EXPECT_EQ(nested, 2u);
    EXPECT_EQ(receiver.chunks, sent);
    EXPECT_EQ(port.DeliverReceivedData(), 0u);
}

TEST_P(ReceiveTest, HandlerThatThrowsLeavesTheRestAnnounced) {
    ASSERT_TRUE(twoChunksWaiting());

    const auto record = port.OnReceiveData;
    port.OnReceiveData = [&](TComm *sender, const std::uint8_t *buffer, std::uint16_t length) {
        record(sender, buffer, length);
        throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(port.DeliverReceivedData(), std::runtime_error);
    port.OnReceiveData = record;

    ASSERT_TRUE(receiver.waitForBytes(early.size() + late.size()))
        << "the chunk behind the failed one was never announced again";
    EXPECT_EQ(receiver.chunks, (std::vector<Bytes>{early, late}));
}

TEST_P(ReceiveTest, DrainCutShortByItsBudgetAnnouncesTheRest) {
    ASSERT_TRUE(twoChunksWaiting());

    EXPECT_EQ(port.DeliverReceivedData(std::chrono::nanoseconds(0)), 1u);
    EXPECT_EQ(receiver.chunks, (std::vector<Bytes>{early}));
    ASSERT_TRUE(receiver.waitForBytes(early.size() + late.size()))
        << "the chunk behind the cut was never announced again";
    EXPECT_EQ(receiver.chunks, (std::vector<Bytes>{early, late}));
}

TEST_P(ReceiveTest, ReaderPausesAtTheReceiveBoundAndLosesNothing) {
    port.setReceiveQueueLimit(4096);
    // Far more than the pty itself buffers, so the device can only finish if the reader
    // keeps taking bytes.
    const Bytes sent = pattern(200000);
    std::atomic<bool> deviceDone{false};
    std::thread device([&] {
        pty.send(sent);
        deviceDone = true;
    });
    std::this_thread::sleep_for(300ms); // the UI is busy
    EXPECT_FALSE(deviceDone) << "the reader went on past its bound";

    ASSERT_TRUE(receiver.waitForBytes(sent.size()));
    device.join();
    EXPECT_EQ(receiver.bytes(), sent);
}

INSTANTIATE_TEST_SUITE_P(, ReceiveTest,
                         ::testing::Values(GapEnds::ReaderTimesThem, GapEnds::AlarmRings,
                                           GapEnds::AlarmRingsForBatches),
                         [](const ::testing::TestParamInfo<GapEnds> &info) {
                             switch (info.param) {
                             case GapEnds::ReaderTimesThem:
                                 return "ReaderTimesGaps";
                             case GapEnds::AlarmRings:
                                 return "AlarmRings";
                             case GapEnds::AlarmRingsForBatches:
                                 return "AlarmRingsForBatches";
                             }
                             return "";
                         });
