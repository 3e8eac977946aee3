// A raw capture whose disk fills: stopped, with whole chunks kept in both files.
#include "core/rawtiming.h"
#include "filesizelimit.h"
#include "sys/rawcapture.h"
#include "textfiletest.h"

#include <cerrno>
#include <cstring>

namespace {

TEST_F(TextFileTest, RawCaptureStopsOnAFullDiskAndKeepsWhatItWrote) {
    const std::string path = at("full.raw");
    RawCapture capture;
    capture.start(path);
    capture.record("first chunk", 1);
    capture.flush();
    {
        const FileSizeLimit limit(20); // the next block crosses it in the middle
        capture.record("second chunk, longer than what fits", 2);
        capture.flush();
    }
    EXPECT_FALSE(capture.recording());
    EXPECT_EQ(capture.failure(), "Recording stopped: writing \"" + path +
                                     "\" failed: " + std::strerror(EFBIG) +
                                     ". 11 bytes were kept in \"" + path + "\".");
    capture.record("after", 3);
    capture.stop();
    EXPECT_EQ(readFile(path), "first chunk");
    EXPECT_EQ(ParseTiming(readFile(TimingPathFor(path)), 11).error, "");
}

} // namespace
