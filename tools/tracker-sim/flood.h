// Flood data for load tests: random, text or hex-heavy bytes, and bursts paced to a line speed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class FloodPattern { Random, Text, HexHeavy };

// Repeatable from its seed, so a test can rebuild what was sent.
class FloodSource {
public:
    FloodSource(FloodPattern pattern, std::uint64_t seed);

    [[nodiscard]] std::string next(std::size_t count);

private:
    std::uint8_t nextByte();
    std::uint64_t nextRandom();

    FloodPattern m_pattern;
    std::uint64_t m_state;
    std::size_t m_column = 0;
};

// How many bytes a line of bitsPerSecond (8N1: ten bits a byte) may have carried after
// elapsedMs, counted in whole bursts of kBurstMs so that the writes stay large.
inline constexpr std::int64_t kBurstMs = 50;
[[nodiscard]] std::uint64_t PacedAllowance(std::uint64_t bitsPerSecond, std::int64_t elapsedMs);
