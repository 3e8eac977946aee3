// The speed a speed-list entry stands for.
#include "core/linespeed.h"

#include "core/icaldata.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 6> kModelSpeeds = {{
    {"Lq5", 38400},
    {"Lq5e", 115200},
    {"Lq7", 115200},
    {"Lq9", 115200},
    {"Dn12", 115200},
    {"Pz1", 115200},
}};

} // namespace

std::uint32_t SpeedForEntryText(std::string_view text) {
    if (IsDigitText(text))
        return static_cast<std::uint32_t>(SafeStrToInt(text));
    for (const auto &[name, speed] : kModelSpeeds) {
        if (name == text)
            return speed;
    }
    return 9600; // the group presets and anything unknown
}
