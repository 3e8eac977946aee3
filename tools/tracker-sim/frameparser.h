// A streaming parser for device frames: bytes in as they come, checked payloads out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FrameParser {
public:
    // Every complete, valid frame's payload, in order. Incomplete frames wait for more bytes.
    [[nodiscard]] std::vector<std::string> feed(std::string_view bytes);

    // The line went quiet: a frame still incomplete will not be finished, so it counts as bad
    // and whatever frames hide behind its start are taken out.
    [[nodiscard]] std::vector<std::string> idle();

    [[nodiscard]] bool hasPending() const { return !m_buf.empty(); }
    [[nodiscard]] std::uint64_t goodFrames() const { return m_good; }
    [[nodiscard]] std::uint64_t badFrames() const { return m_bad; }
    // Bytes outside any frame candidate (noise before or between frames).
    [[nodiscard]] std::uint64_t skippedBytes() const { return m_skipped; }

private:
    std::vector<std::string> scan(bool idle);

    std::string m_buf;
    std::uint64_t m_good = 0;
    std::uint64_t m_bad = 0;
    std::uint64_t m_skipped = 0;
};
