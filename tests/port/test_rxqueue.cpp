// The receive queue's chunk rules at exact times: the gap's edge, the size bound, when each chunk
// ended, and when the receiver's gap alarm is set.
#include "port/rxqueue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;
using Clock = RxQueue::Clock;

namespace {

// One call of add(): count bytes handed over together, stamped with a time relative to the case's
// start.
struct Read {
    Clock::duration at; // after the first read
    std::size_t count;
};

// The reads go in one after another, and chunks lists the sizes that must then come out, in pop
// order.
struct ChunkCase {
    const char *what;
    std::vector<Read> reads;
    std::vector<std::size_t> chunks;
};

// Long enough ago that every chunk in the making has seen its gap by the time it is popped.
Clock::time_point longAgo() {
    // The reads in the cases span at most about 30 ms, so ten seconds back leaves even the last
    // chunk silent for far longer than its gap, and nobody has to sleep.
    return Clock::now() - 10s;
}

// Stops at the first pop that yields nothing. A chunk still being filled comes out only once its
// gap has passed, which is why the callers stamp their reads with longAgo().
std::vector<std::size_t> popAll(RxQueue &queue) {
    std::vector<std::size_t> sizes;
    for (RxQueue::Chunk chunk; queue.pop(chunk);)
        sizes.push_back(chunk.bytes.size());
    return sizes;
}

} // namespace

TEST(RxQueueTest, ChunksEndAtMoreThanThirtyMsOfSilenceAndAt2048Bytes) {
    // A read may be split to meet the bound. With 2000 bytes waiting, a read of 100 gives 48 to
    // the first chunk to reach 2048 and leaves 52 for the next.
    const std::vector<ChunkCase> cases = {
        {"exactly 30 ms apart: one chunk", {{0ms, 10}, {30ms, 10}}, {20}},
        {"30 ms and 1 ns apart: two", {{0ms, 10}, {30ms + 1ns, 10}}, {10, 10}},
        {"one read past the bound", {{0ms, 3000}}, {2048, 952}},
        {"the bound met exactly, then more", {{0ms, 2048}, {1ms, 5}}, {2048, 5}},
        {"the bound met across reads", {{0ms, 2000}, {10ms, 100}}, {2048, 52}},
        {"two reads' worth in one", {{0ms, 4096}}, {2048, 2048}},
    };
    const std::vector<std::uint8_t> bytes(4096, 0x5a);
    for (const ChunkCase &c : cases) {
        // A limit of 1 MiB is far above what a case adds, so only the gap and the chunk size shape
        // the result.
        RxQueue queue(1 << 20);
        const Clock::time_point start = longAgo();
        for (const Read &read : c.reads)
            (void)queue.add(bytes.data(), read.count, start + read.at);
        EXPECT_EQ(popAll(queue), c.chunks) << c.what;
    }
}

TEST(RxQueueTest, EachChunkTellsWhenItEnded) {
    RxQueue queue(1 << 20);
    const std::vector<std::uint8_t> bytes(3000, 0x5a);
    const Clock::time_point start = longAgo();
    (void)queue.add(bytes.data(), 10, start);
    (void)queue.add(bytes.data(), 3000, start + 40ms);
    std::vector<Clock::time_point> ends;
    for (RxQueue::Chunk chunk; queue.pop(chunk);)
        ends.push_back(chunk.endedAt);
    // The 10 bytes end by their gap, since the next read comes 40 ms later. That read of 3000
    // fills 2048 at once, and the remaining 952 end one gap after it.
    EXPECT_EQ(ends, (std::vector<Clock::time_point>{start + RxQueue::kGap, start + 40ms,
                                                    start + 40ms + RxQueue::kGap}))
        << "by the gap: at its end; by the size: at the read that filled it";
}

TEST(RxQueueTest, WhileAStreamFlowsItsGapEndedChunksWaitForTheNextBatch) {
    RxQueue queue(1 << 20);
    std::vector<Clock::time_point> armed;
    // The callback only records the due times and nothing rings by itself, so the test decides
    // what happens at which moment. The second argument is the time between batches.
    queue.setGapAlarm([&](Clock::time_point due) { armed.push_back(due); }, 250ms);
    const std::vector<std::uint8_t> bytes(2048, 0x5a);

    (void)queue.add(bytes.data(), 1, longAgo());
    RxQueue::Chunk chunk;
    ASSERT_TRUE(queue.pop(chunk)) << "the first chunk after a quiet spell comes at once";
    const Clock::time_point taken = Clock::now();
    // Empties the queue, so that the adds below start from nothing waiting.
    while (queue.pop(chunk)) {
    }

    (void)queue.add(bytes.data(), 1, taken);
    ASSERT_FALSE(armed.empty());
    EXPECT_GE(armed.back(), taken + 250ms) << "the alarm waits for the batch";
    // At 60 ms the byte added at taken has been silent for longer than the gap, so this add ends
    // its chunk. That alone must not wake the receiver before the batch is due.
    EXPECT_FALSE(queue.add(bytes.data(), 1, taken + 60ms).notify)
        << "a chunk that ended by its gap waits for the batch too";
    // One byte is already waiting in the new chunk, so 2048 more fill it and leave one over. Size
    // overrides the batch, or a fast stream would pile up.
    EXPECT_TRUE(queue.add(bytes.data(), 2048, taken + 61ms).notify)
        << "a full chunk is announced at once";
}

TEST(RxQueueTest, AFloodsLastChunkWaitsForNoBatch) {
    RxQueue queue(1 << 20);
    std::vector<Clock::time_point> armed;
    queue.setGapAlarm([&](Clock::time_point due) { armed.push_back(due); }, 250ms);
    const std::vector<std::uint8_t> bytes(4096, 0x5a);

    // 4096 bytes make two full chunks, which marks this as a flood and not as a slow stream of
    // gap-ended chunks.
    EXPECT_TRUE(queue.add(bytes.data(), 4096, Clock::now()).notify);
    RxQueue::Chunk chunk;
    while (queue.pop(chunk)) {
    }
    const Clock::time_point last = Clock::now();
    (void)queue.add(bytes.data(), 100, last);
    ASSERT_FALSE(armed.empty());
    // 100 ms lies between the gap and the 250 ms batch, so it tells an alarm set for the gap's end
    // from one held back for the batch.
    EXPECT_LT(armed.back(), last + 100ms) << "the tail must end at its gap";
}

TEST(RxQueueTest, TheGapAlarmIsSetOncePerBurstAndMovedOnlyWhenTheBurstGoesOnPastIt) {
    RxQueue queue(1 << 20);
    std::vector<Clock::time_point> armed;
    queue.setGapAlarm([&](Clock::time_point due) { armed.push_back(due); }, 0ms);
    const std::uint8_t byte = 1;
    const Clock::time_point start = Clock::now() + 1h; // nothing is quiet yet when popped

    (void)queue.add(&byte, 1, start);
    (void)queue.add(&byte, 1, start + 1ms); // within the alarm's slack: it still serves
    (void)queue.add(&byte, 1, start + 5ms); // past it: moved
    // Three adds but two alarms: the first add sets one, the second is covered by its slack, and
    // the third would outlast it.
    ASSERT_EQ(armed.size(), 2u);
    EXPECT_GT(armed[0], start + RxQueue::kGap);
    EXPECT_GT(armed[1], start + 5ms + RxQueue::kGap);
    EXPECT_EQ(queue.gapToWakeFor(), std::nullopt) << "with an alarm the reader must not wake";

    RxQueue::Chunk chunk;
    EXPECT_FALSE(queue.pop(chunk)) << "the chunk ended before its gap";
    // endChunk() ends the chunk whatever the clock says, standing in here for the alarm's ringing.
    // The start lies an hour ahead, so pop() could not have ended it by time.
    const RxQueue::Pushed ended = queue.endChunk();
    EXPECT_TRUE(ended.notify);
    ASSERT_TRUE(queue.pop(chunk));
    EXPECT_EQ(chunk.bytes.size(), 3u);
}

TEST(RxQueueTest, WithoutAnAlarmTheReaderWakesAtTheGapsEndAndEndsTheChunk) {
    RxQueue queue(1 << 20);
    const std::uint8_t byte = 1;
    const Clock::time_point start = Clock::now();
    (void)queue.add(&byte, 1, start);
    EXPECT_EQ(queue.gapToWakeFor(), start + RxQueue::kGap);
    // Silence of exactly 30 ms still belongs to the chunk; kGap is the first moment that ends it.
    EXPECT_FALSE(queue.endQuietChunk(start + 30ms).notify);
    EXPECT_TRUE(queue.endQuietChunk(start + RxQueue::kGap).notify);
    // With the chunk ended nothing is being filled, so the reader has no gap left to wake for.
    EXPECT_EQ(queue.gapToWakeFor(), std::nullopt);
}

TEST(RxQueueTest, ChunksMadeInBuffersTheReceiverGaveBackHoldTheirOwnBytesOnly) {
    RxQueue queue(1 << 20);
    const std::size_t size = 2 * RxQueue::kChunkMax + 100; // two full chunks and a short one
    std::vector<std::uint8_t> bytes(size);
    // The same object goes into each pop, in every round, so its buffer can return to the queue
    // and be filled again.
    RxQueue::Chunk chunk;
    for (int round = 0; round < 4; ++round) {
        // Each chunk of each round gets its own value: round 2 writes 32, 33 and 34. A byte left
        // over from an earlier use of a buffer would therefore show up in the comparison.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(round * 16 + i / RxQueue::kChunkMax);
        (void)queue.add(bytes.data(), size, Clock::now());
        (void)queue.endChunk();
        std::vector<std::uint8_t> got;
        std::vector<std::size_t> sizes;
        while (queue.pop(chunk)) {
            got.insert(got.end(), chunk.bytes.begin(), chunk.bytes.end());
            sizes.push_back(chunk.bytes.size());
        }
        EXPECT_EQ(sizes, (std::vector<std::size_t>{RxQueue::kChunkMax, RxQueue::kChunkMax, 100}))
            << "round " << round;
        EXPECT_EQ(got, bytes) << "round " << round;
    }
}
