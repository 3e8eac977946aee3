// The received bytes' NMEA decoder, always running, with the timing the position view shows.
#pragma once

#include "core/nmea.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

class PositionFeed {
public:
    using Clock = std::chrono::steady_clock;

    // Every received chunk, in order; costs the decoder's pass and, after a sentence, a clock
    // read. Tests pass the time.
    void feed(std::string_view chunk, std::optional<Clock::time_point> at = std::nullopt);

    [[nodiscard]] const NmeaDecoder &decoder() const { return m_decoder; }
    // Changes whenever a chunk changed what the decoder holds, so a view redraws only then.
    [[nodiscard]] std::uint64_t generation() const { return m_generation; }
    [[nodiscard]] std::optional<Clock::time_point> lastSentence() const { return m_lastSentence; }
    // Whole sentences in the second up to the latest one, as a sliding count; 0 once the line
    // has been quiet for longer than a second.
    [[nodiscard]] std::uint64_t sentencesPerSecond(Clock::time_point now) const;

private:
    struct Arrival {
        Clock::time_point at;
        std::uint64_t sentences;
    };

    NmeaDecoder m_decoder;
    std::uint64_t m_generation = 0;
    std::optional<Clock::time_point> m_lastSentence;
    std::deque<Arrival> m_lastSecond; // the chunks with sentences, oldest first
    std::uint64_t m_lastSecondTotal = 0;
};
