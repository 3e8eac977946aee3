// The timing file beside a raw capture: one line per received chunk, its UTC time to the
// millisecond, its byte offset in the capture and its length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TimingEntry {
    std::int64_t utcMs = 0; // milliseconds since 1970-01-01T00:00:00Z
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    friend bool operator==(const TimingEntry &, const TimingEntry &) = default;
};

// The file's first line, which says what the columns are; readers skip lines starting with #.
inline constexpr std::string_view kTimingHeader = "# kestrum raw timing: UTC time, byte offset, "
                                                  "length\r\n";

// The timing file of the capture at path: the same name with ".timing" added.
[[nodiscard]] std::string TimingPathFor(const std::string &capturePath);

// "2026-12-26T03:26:08.123Z"
[[nodiscard]] std::string IsoUtcMs(std::int64_t utcMs);
[[nodiscard]] std::optional<std::int64_t> ParseIsoUtcMs(std::string_view text);

// One line with its CR LF: "2026-12-26T03:26:08.123Z 4096 2048".
[[nodiscard]] std::string TimingLine(const TimingEntry &entry);

struct TimingParse {
    std::vector<TimingEntry> entries;
    std::string error; // empty: the file matches the capture
};

// Every line well formed, the offsets running on without gap or overlap, and the lengths
// adding up to captureSize; the first fault found is named with its line number.
[[nodiscard]] TimingParse ParseTiming(std::string_view text, std::uint64_t captureSize);
