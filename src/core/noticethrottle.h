// The rule that keeps a repeated notice from flooding: one line per notice and second at most.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class NoticeThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kQuiet = std::chrono::seconds(1);

    // One line to write: the notice and how many times it was posted since its last line
    // (1 for a notice that was not held back).
    struct Line {
        std::string text;
        std::uint64_t count = 1;
        friend bool operator==(const Line &, const Line &) = default;
    };

    // The line to write now; none while the same text had its line less than a second ago,
    // in which case the post is counted towards the next line.
    [[nodiscard]] std::optional<Line> Post(const std::string &text, Clock::time_point now);
    // The counted repeats whose second is over, as lines, so that a burst that stops is told.
    [[nodiscard]] std::vector<Line> Due(Clock::time_point now);
    // When Due next has a line to give; none while nothing is held back.
    [[nodiscard]] std::optional<Clock::time_point> NextDue() const;

private:
    struct Held {
        Clock::time_point lastLine;
        std::uint64_t repeats = 0; // posts since lastLine
    };
    std::map<std::string, Held> m_held;
};
