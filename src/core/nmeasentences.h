// The sentence types we decode, each applied to the state only when every field reads.
#pragma once

#include "core/nmeafields.h"
#include "core/nmeastate.h"

#include <array>
#include <cstddef>
#include <string_view>

// A GSV sequence being collected until its last sentence arrives.
struct GsvSequence {
    bool open = false;
    GnssSystem system = GnssSystem::Gps;
    std::uint8_t signal = 0;
    int total = 0;
    int next = 0;
    std::uint8_t count = 0;
    std::array<SatelliteInView, kMaxGsvSatellites> satellites{};
    bool operator==(const GsvSequence &) const = default;
};

// One checked sentence's fields (the address first) and their number.
struct SentenceFields {
    const NmeaFields &f;
    std::size_t n;
};

// Each returns false, leaving the state as it was, when the sentence is malformed.
[[nodiscard]] bool ApplyRmc(NmeaState &state, SentenceFields s);
[[nodiscard]] bool ApplyGga(NmeaState &state, SentenceFields s);
[[nodiscard]] bool ApplyGll(NmeaState &state, SentenceFields s);
[[nodiscard]] bool ApplyVtg(NmeaState &state, SentenceFields s);
[[nodiscard]] bool ApplyGsa(NmeaState &state, SentenceFields s);
[[nodiscard]] bool ApplyGsv(NmeaState &state, GsvSequence &sequence, SentenceFields s);
