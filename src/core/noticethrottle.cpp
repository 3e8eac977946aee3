// One line per notice and second at most, the repeats in between counted.
#include "core/noticethrottle.h"

std::optional<NoticeThrottle::Line> NoticeThrottle::Post(const std::string &text,
                                                         Clock::time_point now) {
    // Texts whose second passed with nothing held are forgotten, so the map stays small.
    std::erase_if(m_held, [now](const auto &entry) {
        return entry.second.repeats == 0 && now - entry.second.lastLine >= kQuiet;
    });
    const auto it = m_held.find(text);
    if (it == m_held.end()) {
        m_held.emplace(text, Held{now, 0});
        return Line{text, 1};
    }
    Held &held = it->second;
    ++held.repeats;
    if (now - held.lastLine < kQuiet)
        return std::nullopt;
    const Line line{text, held.repeats};
    held = Held{now, 0};
    return line;
}

std::vector<NoticeThrottle::Line> NoticeThrottle::Due(Clock::time_point now) {
    std::vector<Line> lines;
    for (auto &[text, held] : m_held) {
        if (held.repeats == 0 || now - held.lastLine < kQuiet)
            continue;
        lines.push_back(Line{text, held.repeats});
        held = Held{now, 0};
    }
    return lines;
}

std::optional<NoticeThrottle::Clock::time_point> NoticeThrottle::NextDue() const {
    std::optional<Clock::time_point> next;
    for (const auto &[text, held] : m_held)
        if (held.repeats > 0 && (!next || held.lastLine + kQuiet < *next))
            next = held.lastLine + kQuiet;
    return next;
}
