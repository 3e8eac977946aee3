// Raw capture on real files: the bytes exactly as they came, and a timing file that adds up.
#include "core/rawtiming.h"
#include "sys/rawcapture.h"
#include "textfiletest.h"

namespace {

TEST_F(TextFileTest, RawCaptureKeepsEveryByteAndTimesEachChunk) {
    const std::string path = at("flood.raw");
    writeFile(path, "an older capture that must go");
    std::string sent;
    {
        RawCapture capture;
        capture.start(path);
        // Every byte value, chunks from 1 to 2048 bytes, past the buffer several times.
        for (std::size_t i = 0; sent.size() < 3 * RawCapture::kBufferBytes; ++i) {
            std::string chunk(1 + (i * 977) % 2048, '\0');
            for (std::size_t k = 0; k < chunk.size(); ++k)
                chunk[k] = static_cast<char>((i + k * 7) & 0xFF);
            capture.record(chunk, 1'798'255'568'000 + static_cast<std::int64_t>(i));
            sent += chunk;
        }
        capture.record({}, 0); // nothing: no timing line either
        EXPECT_EQ(capture.bytes(), sent.size());
    } // closed complete by its end, as at exit
    EXPECT_EQ(readFile(path), sent);
    const TimingParse timing = ParseTiming(readFile(TimingPathFor(path)), sent.size());
    EXPECT_EQ(timing.error, "");
    ASSERT_FALSE(timing.entries.empty());
    EXPECT_EQ(timing.entries[1].utcMs, 1'798'255'568'001);
    EXPECT_EQ(timing.entries[1].length, 978u);
}

TEST_F(TextFileTest, RawCaptureFlushesOnRequestAndStartsAfresh) {
    const std::string path = at("a.raw");
    RawCapture capture;
    capture.start(path);
    capture.record("$GPGGA", 5);
    EXPECT_EQ(readFile(path), ""); // still buffered
    capture.flush();
    EXPECT_EQ(readFile(path), "$GPGGA");
    capture.stop();
    EXPECT_FALSE(capture.recording());
    capture.record("lost", 6);
    capture.start(path);
    capture.record("new", 7);
    capture.stop();
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(readFile(TimingPathFor(path)),
              std::string(kTimingHeader) + "1970-01-01T00:00:00.007Z 0 3\r\n");
    EXPECT_EQ(capture.failure(), "");
}

TEST_F(TextFileTest, RawCaptureThatCannotStartSaysWhichFile) {
    const std::string missing = at("no/such/folder/x.raw");
    RawCapture capture;
    const std::string message = failureOf([&] { capture.start(missing); });
    EXPECT_EQ(message.rfind("Cannot create file \"" + missing + "\". ", 0), 0u) << message;
    EXPECT_FALSE(capture.recording());
    fs::create_directory(at("x.raw.timing")); // the timing file's place is taken
    const std::string taken = failureOf([&] { capture.start(at("x.raw")); });
    EXPECT_EQ(taken.rfind("Cannot create file \"" + at("x.raw.timing") + "\". ", 0), 0u) << taken;
    EXPECT_FALSE(capture.recording());
}

} // namespace
