// Writing the flood as a capture and checking a recorded one, a megabyte at a time.
#include "capture.h"

#include "core/rawtiming.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {
// Both functions rebuild the expected bytes with a FloodSource from the pattern and seed in
// `sent`, so no copy of the flood has to be kept. One writes that stream in kChunk pieces with a
// timing line for each; the other compares a capture with it in kBlock pieces, then has the timing
// file parsed against the same total.
constexpr std::size_t kChunk = 2048;
constexpr std::size_t kBlock = std::size_t{1} << 20;
} // namespace

void WriteFloodCapture(const std::string &path, const SentStream &sent, std::uint64_t bytes,
                       std::vector<std::uint16_t> &chunks) {
    FloodSource source(sent.pattern, sent.seed);
    std::ofstream data(path, std::ios::binary);
    std::ofstream timing(TimingPathFor(path), std::ios::binary);
    timing << kTimingHeader;
    for (std::uint64_t offset = 0; offset < bytes; offset += kChunk) {
        // The last chunk takes what is left: 5000 bytes give 2048, 2048 and 904.
        const auto length =
            static_cast<std::uint16_t>(std::min<std::uint64_t>(kChunk, bytes - offset));
        data << source.next(length);
        timing << TimingLine({1'798'255'568'000, offset, length});
        chunks.push_back(length);
    }
}

std::string CheckCapture(const std::string &path, const SentStream &sent, std::uint64_t bytes) {
    std::ifstream data(path, std::ios::binary);
    FloodSource source(sent.pattern, sent.seed);
    std::string block(kBlock, '\0');
    for (std::uint64_t offset = 0; offset < bytes; offset += kBlock) {
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, bytes - offset));
        block.resize(length);
        // A short or missing file fails here, and gcount() tells how much of this block came, so
        // the sum is the length read.
        if (!data.read(block.data(), static_cast<std::streamsize>(length)))
            return "the capture ends at " +
                   std::to_string(offset + static_cast<std::uint64_t>(data.gcount()));
        if (block != source.next(length))
            return "the capture differs within the megabyte at " + std::to_string(offset);
    }
    // The loop has consumed exactly `bytes` bytes, so the end of the file must come next.
    if (data.peek() != std::char_traits<char>::eof())
        return "the capture holds more than the " + std::to_string(bytes) + " bytes received";
    std::ifstream timingFile(TimingPathFor(path), std::ios::binary);
    std::ostringstream timing;
    timing << timingFile.rdbuf();
    const TimingParse parsed = ParseTiming(timing.str(), bytes);
    return parsed.error.empty() ? std::string() : "timing: " + parsed.error;
}
