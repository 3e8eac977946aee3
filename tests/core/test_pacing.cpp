// Pieces of a paced send, its time left, and the due times of a replay.
#include "core/pacing.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(Pacing, SendPiecesByLineAndByChunk) {
    const std::string bytes = "AT\r\nB\rC\nD";
    EXPECT_EQ(PlanSend(bytes, SendPause::PerLine, 0),
              (std::vector<SendPiece>{{0, 4, true}, {4, 2, true}, {6, 2, true}, {8, 1, false}}));
    EXPECT_EQ(PlanSend(bytes, SendPause::PerChunk, 4),
              (std::vector<SendPiece>{{0, 4, true}, {4, 4, true}, {8, 1, false}}));
    EXPECT_EQ(PlanSend(bytes, SendPause::None, 4), (std::vector<SendPiece>{{0, 9, false}}));
    EXPECT_TRUE(PlanSend("", SendPause::PerLine, 0).empty());
}

TEST(Pacing, LongStretchesAreCutWithThePauseAtTheirEndAndCoverEveryByte) {
    const std::string line(2 * kSendPieceMax + 10, 'x');
    const std::string bytes = line + "\n" + line;
    const auto pieces = PlanSend(bytes, SendPause::PerLine, 0);
    ASSERT_EQ(pieces.size(), 6u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_LE(pieces[i].length, kSendPieceMax);
        EXPECT_EQ(pieces[i].pauseAfter, i == 2) << i;
        if (i > 0) {
            EXPECT_EQ(pieces[i].offset, pieces[i - 1].offset + pieces[i - 1].length);
        }
    }
    EXPECT_EQ(pieces.back().offset + pieces.back().length, bytes.size());
}

TEST(Pacing, TimeLeftCountsTenBitsAByteAndThePauses) {
    EXPECT_EQ(SendMsLeft(11520, 0, 0, 115200), 1000);
    EXPECT_EQ(SendMsLeft(960, 3, 50, 9600), 1150);
    EXPECT_EQ(SendMsLeft(1, 0, 0, 9600), 2); // rounded up: never "0 left" with bytes to go
}

TEST(Pacing, ReplayDueTimes) {
    const std::vector<TimingEntry> timing = {
        {1000, 0, 10}, {1250, 10, 5}, {1200, 15, 5}, {3000, 20, 1}}; // the clock set back once
    EXPECT_EQ(PlanTimedReplay(timing),
              (std::vector<ReplayChunk>{{0, 10, 0}, {10, 5, 250}, {15, 5, 250}, {20, 1, 2000}}));
    EXPECT_EQ(PlanFastReplay(timing, 21),
              (std::vector<ReplayChunk>{{0, 10, 0}, {10, 5, 0}, {15, 5, 0}, {20, 1, 0}}));
    const auto fast = PlanFastReplay({}, 5000);
    EXPECT_EQ(fast, (std::vector<ReplayChunk>{{0, 2048, 0}, {2048, 2048, 0}, {4096, 904, 0}}));
    // 9600 bit/s carries 28 bytes in 30 ms; the last chunk is due when its last byte is.
    const auto paced = PlanReplayAtSpeed(960, 9600);
    ASSERT_EQ(paced.size(), 35u);
    EXPECT_EQ(paced[0], (ReplayChunk{0, 28, 30}));
    EXPECT_EQ(paced.back(), (ReplayChunk{952, 8, 1000}));
    EXPECT_EQ(PlanReplayAtSpeed(10, 300).size(), 10u); // never below one byte
}

} // namespace
