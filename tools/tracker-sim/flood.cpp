// Flood patterns from xorshift64*, and the burst pacing.
#include "flood.h"

namespace {

constexpr std::size_t kTextLine = 78; // then CR LF, as a chatty device would
constexpr std::string_view kHexHeavyPrintable = "0123456789ABCDEF";

} // namespace

FloodSource::FloodSource(FloodPattern pattern, std::uint64_t seed)
    : m_pattern(pattern), m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

std::uint64_t FloodSource::nextRandom() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

std::uint8_t FloodSource::nextByte() {
    const std::uint64_t r = nextRandom();
    switch (m_pattern) {
    case FloodPattern::Random:
        return static_cast<std::uint8_t>(r >> 56);
    case FloodPattern::Text:
        if (m_column == kTextLine) {
            m_column = kTextLine + 1;
            return '\r';
        }
        if (m_column > kTextLine) {
            m_column = 0;
            return '\n';
        }
        ++m_column;
        return static_cast<std::uint8_t>(0x20 + (r >> 32) % 95);
    case FloodPattern::HexHeavy: {
        // Mostly bytes that no text rendering shows as themselves, with a few digits among them.
        if ((r >> 60) == 0)
            return static_cast<std::uint8_t>(kHexHeavyPrintable[(r >> 32) % 16]);
        const auto b = static_cast<std::uint8_t>(r >> 56);
        return b >= 0x20 && b <= 0x7E ? static_cast<std::uint8_t>(b | 0x80) : b;
    }
    }
    return 0;
}

std::string FloodSource::next(std::size_t count) {
    std::string out(count, '\0');
    for (char &c : out)
        c = static_cast<char>(nextByte());
    return out;
}

std::uint64_t PacedAllowance(std::uint64_t bitsPerSecond, std::int64_t elapsedMs) {
    if (elapsedMs < 0)
        return 0;
    const std::uint64_t bursts = static_cast<std::uint64_t>(elapsedMs / kBurstMs) + 1;
    // Rounded over the whole run, not per burst, so slow rates still move.
    return bursts * kBurstMs * bitsPerSecond / 10000;
}
