// The sentence types we decode, each applied to the state only when every field reads.
#pragma once

#include "core/nmeafields.h"
#include "core/nmeastate.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

// Beyond these no receiver reports: 100 km is twice the ceiling of airborne receivers' highest
// mode, 5000 kn (9260 km/h) more than twice the fastest aircraft's record, and 99.99 the DOP
// that many receivers write for "no value".
inline constexpr double kMaxAltitudeMetres = 100000.0;
inline constexpr double kMaxSpeedKnots = 5000.0;
inline constexpr double kMaxDop = 99.99;

enum class ApplyResult : std::uint8_t {
    Applied,
    // A value read but no receiver can report it: taken as missing, the rest applied, and the
    // sentence counted as malformed.
    ValueDropped,
    // A field did not read: the state is as it was.
    Malformed,
};

[[nodiscard]] ApplyResult ApplyRmc(NmeaState &state, SentenceFields s);
[[nodiscard]] ApplyResult ApplyGga(NmeaState &state, SentenceFields s);
[[nodiscard]] ApplyResult ApplyGll(NmeaState &state, SentenceFields s);
[[nodiscard]] ApplyResult ApplyVtg(NmeaState &state, SentenceFields s);
[[nodiscard]] ApplyResult ApplyGsa(NmeaState &state, SentenceFields s);
[[nodiscard]] ApplyResult ApplyGsv(NmeaState &state, GsvSequence &sequence, SentenceFields s);
