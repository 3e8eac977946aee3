// The frame parser: resynchronisation, rejection of bad length, CRC or CR LF, split input.
#include "core/frame.h"
#include "frameparser.h"

#include <gtest/gtest.h>

namespace {

using Payloads = std::vector<std::string>;

std::string corrupt(std::string frame, std::size_t at) {
    // Flipping one bit guarantees that the byte differs from what it was, whatever its value.
    frame[at] = static_cast<char>(frame[at] ^ 0x01);
    return frame;
}

TEST(FrameParser, TakesFramesWhateverTheSplitOfTheInput) {
    const std::string test = BuildDeviceFrame(std::string("\x90\0\0\0\0", 5));
    const std::string odd = BuildDeviceFrame("@@\r\n@@"); // marks inside a payload are data
    const std::string stream = test + odd + BuildDeviceFrame("");
    // Single bytes split the stream at every possible place, 3 cuts across marks and lengths at
    // shifting offsets, and the full size hands over three frames in one call. substr shortens the
    // last piece by itself.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, stream.size()}) {
        FrameParser parser;
        Payloads got;
        for (std::size_t at = 0; at < stream.size(); at += piece)
            for (auto &p : parser.feed(std::string_view(stream).substr(at, piece)))
                got.push_back(p);
        EXPECT_EQ(got, (Payloads{std::string("\x90\0\0\0\0", 5), "@@\r\n@@", ""}))
            << "pieces of " << piece;
        EXPECT_EQ(parser.badFrames(), 0u);
        // Nothing may be left waiting after the last frame, even though its payload is empty.
        EXPECT_FALSE(parser.hasPending());
    }
}

TEST(FrameParser, RejectsABadFrameAndFindsTheNextOne) {
    const std::string good = BuildDeviceFrame("ok");
    std::string shortLength = good;
    shortLength[3] = 7; // shorter than any frame
    struct Case {
        const char *name;
        // Counted from the end, the last byte is LF and the third from last belongs to the CRC;
        // index 4 is the first payload byte, after two marks and two length bytes. Damage to the
        // payload is therefore noticed through the CRC.
        std::string bad;
    } cases[] = {
        {"CRC", corrupt(good, good.size() - 3)},
        {"payload", corrupt(good, 4)},
        {"CR LF", corrupt(good, good.size() - 1)},
        {"length too short", shortLength},
    };
    for (const Case &c : cases) {
        FrameParser parser;
        // Stray bytes stand before the bad frame and between the two, so the parser has to search
        // for the next start mark instead of assuming that frames touch. The bad frame must count
        // once, however many bytes are dropped with it.
        const Payloads got = parser.feed("noise" + c.bad + "x" + good);
        EXPECT_EQ(got, Payloads{"ok"}) << c.name;
        EXPECT_EQ(parser.badFrames(), 1u) << c.name;
        EXPECT_EQ(parser.goodFrames(), 1u) << c.name;
    }
}

TEST(FrameParser, ALengthTooLongWaitsUntilTheLineGoesQuiet) {
    std::string lying = BuildDeviceFrame("ab");
    // The length is sent high byte first, so setting index 2 to 1 adds 256.
    lying[2] = 0x01; // claims 256 more bytes than it has
    const std::string good = BuildDeviceFrame("behind");
    FrameParser parser;
    // The good frame behind is still within the claimed length, so the parser can't tell it from
    // payload yet and has to hold everything.
    EXPECT_TRUE(parser.feed(lying + good).empty());
    EXPECT_TRUE(parser.hasPending());
    // With the line quiet the missing bytes will not come: idle() gives up the false frame, counts
    // it as bad and searches the held bytes again, which brings out the good one.
    EXPECT_EQ(parser.idle(), Payloads{"behind"});
    EXPECT_EQ(parser.badFrames(), 1u);
    EXPECT_FALSE(parser.hasPending());
}

TEST(FrameParser, KeepsAHalfStartMarkAcrossFeeds) {
    const std::string frame = BuildDeviceFrame("x");
    FrameParser parser;
    // A lone "@" may be the first half of the two-byte mark and has to be kept, while "zz" can be
    // dropped at once. The next feed starts with the second "@", so two bytes are skipped and not
    // three.
    EXPECT_TRUE(parser.feed("zz@").empty());
    EXPECT_EQ(parser.feed(frame.substr(1)), Payloads{"x"});
    EXPECT_EQ(parser.skippedBytes(), 2u);
}

} // namespace
