// Finds NMEA 0183 sentences in received bytes, however they are cut, and keeps what they say.
#pragma once

#include "core/fixtrack.h"
#include "core/nmeasentences.h"
#include "core/nmeastate.h"

#include <array>
#include <cstddef>
#include <string_view>

// NMEA allows 82 characters with "$" and CR LF; receivers with NMEA 4.1 signal IDs or long
// proprietary sentences go a little over, so a longer line only counts as garbage past this.
inline constexpr std::size_t kMaxNmeaLine = 120;

class NmeaDecoder {
public:
    // Any bytes, in any pieces: binary data and framed replies between sentences are skipped.
    void feed(std::string_view bytes);

    [[nodiscard]] const NmeaState &state() const { return m_state; }
    [[nodiscard]] const NmeaCounters &counters() const { return m_counters; }
    [[nodiscard]] const FixTrack &track() const { return m_track; }

private:
    void startLine();
    void endLine(bool terminated);
    void decode(std::string_view body);

    std::array<char, kMaxNmeaLine> m_line{};
    std::size_t m_length = 0;
    bool m_inLine = false;
    NmeaState m_state;
    NmeaCounters m_counters;
    GsvSequence m_gsv;
    FixTrack m_track;
};
