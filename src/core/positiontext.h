// The position view's values as readable UTF-8 text, the same in every locale.
#pragma once

#include "core/nmeastate.h"

#include <cstdint>
#include <optional>
#include <string>

// Shown for a value the receiver has not given.
inline constexpr const char *kUnknownValue = "—";

// Six decimals (about 0.1 m) and the hemisphere: "22.535390° N".
[[nodiscard]] std::string LatitudeText(std::optional<double> degrees);
[[nodiscard]] std::string LongitudeText(std::optional<double> degrees);
// "35.0 m"
[[nodiscard]] std::string AltitudeText(std::optional<double> metres);
// "7.4 km/h (4.0 kn)"
[[nodiscard]] std::string SpeedText(std::optional<double> knots);
// "54.0°"
[[nodiscard]] std::string CourseText(std::optional<double> degrees);
// "1.60"
[[nodiscard]] std::string DopText(std::optional<double> dop);
// "2024-05-01 12:00:00.25 UTC"; the time alone when the date is unknown.
[[nodiscard]] std::string UtcText(std::optional<int> msOfDay, std::optional<NmeaDate> date);

struct StatusFigures {
    FixMode fix = FixMode::None;
    int used = 0;
    int inView = 0;
    std::optional<std::int64_t> msSinceSentence; // none: no sentence yet
    std::uint64_t sentencesPerSecond = 0;
    std::uint64_t checksumErrors = 0;
};

// "3D fix, 8 of 14 satellites used, last sentence 0.3 s ago, 9 sentences/s, 0 checksum errors"
[[nodiscard]] std::string StatusText(const StatusFigures &figures);

// Metres for a scale bar: "50 m", "2 km".
[[nodiscard]] std::string DistanceText(double metres);

// Digits after the point fixed, never a locale's comma; "-" only for negative values.
[[nodiscard]] std::string FixedText(double value, int decimals);
