// Flood patterns and the burst pacing.
#include "flood.h"

#include <gtest/gtest.h>

namespace {

// Space to tilde, independent of the locale. CR and LF count as unprintable here.
bool printable(unsigned char c) {
    return c >= 0x20 && c <= 0x7E;
}

TEST(Flood, TextIsPrintableLinesClosedByCrLf) {
    FloodSource source(FloodPattern::Text, 7);
    // Fifty whole lines of 80 bytes: columns 0 to 77 hold text, and 78 and 79 hold CR and LF.
    const std::string text = source.next(80 * 50);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t column = i % 80;
        if (column == 78)
            ASSERT_EQ(text[i], '\r') << i;
        else if (column == 79)
            ASSERT_EQ(text[i], '\n') << i;
        else
            ASSERT_TRUE(printable(static_cast<unsigned char>(text[i]))) << i;
    }
}

TEST(Flood, HexHeavyIsMostlyUnprintable) {
    FloodSource source(FloodPattern::HexHeavy, 7);
    const std::string bytes = source.next(100000);
    std::size_t shown = 0;
    for (unsigned char c : bytes)
        shown += printable(c) ? 1 : 0;
    // Evenly random bytes would be printable 95 times in 256, about 37 %, so a limit of 10 % tells
    // this pattern from plain random data.
    EXPECT_LT(shown, bytes.size() / 10);
    EXPECT_GT(shown, 0u);
}

TEST(Flood, TheSameSeedGivesTheSameBytesAcrossPieces) {
    FloodSource whole(FloodPattern::Random, 42);
    FloodSource pieces(FloodPattern::Random, 42);
    const std::string all = whole.next(1000);
    // The source must carry its state from one call to the next: 333 and 667 bytes have to join
    // into the same 1000 that one call gives.
    std::string joined = pieces.next(333);
    joined += pieces.next(667);
    EXPECT_TRUE(joined == all);
    EXPECT_FALSE(FloodSource(FloodPattern::Random, 43).next(1000) == all);
}

TEST(Flood, PacingAllowsOneBurstPerFiftyMilliseconds) {
    // The allowance is the total since the start, with the first burst due at 0 ms. 115200 bps is
    // 11520 bytes a second, so a burst is 576 bytes and 50 ms allows two, 1152. At 100 bps a burst
    // is half a byte: the total is rounded down, not each burst, so two bursts give 1. A negative
    // time allows nothing.
    const struct {
        std::uint64_t bps;
        std::int64_t ms;
        std::uint64_t bytes;
    } cases[] = {
        {115200, 0, 576}, {115200, 49, 576}, {115200, 50, 1152}, {115200, 999, 11520},
        {9600, 950, 960}, {100, 0, 0},       {100, 50, 1},       {115200, -5, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PacedAllowance(c.bps, c.ms), c.bytes) << c.bps << " bps at " << c.ms << " ms";
}

} // namespace
