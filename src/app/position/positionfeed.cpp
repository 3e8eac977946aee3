// Feeding the decoder, and the sentences' arrival times over the last second.
#include "app/position/positionfeed.h"

#include <iterator>

namespace {

// How far a burst may stray from its second; far less than any receiver's epoch spacing.
constexpr auto kJitter = std::chrono::milliseconds(50);

} // namespace

void PositionFeed::feed(std::string_view chunk, std::optional<Clock::time_point> at) {
    const NmeaCounters before = m_decoder.counters();
    m_decoder.feed(chunk);
    const NmeaCounters &after = m_decoder.counters();
    if (after == before)
        return; // nothing whole arrived: no sentence, error or drop
    ++m_generation;
    if (after.sentences == before.sentences)
        return;
    const Clock::time_point now = at ? *at : Clock::now();
    m_lastSentence = now;
    const std::uint64_t arrived = after.sentences - before.sentences;
    m_lastSecond.push_back({now, arrived});
    m_lastSecondTotal += arrived;
    while (m_lastSecond.front().at <= now - std::chrono::seconds(1)) {
        m_lastSecondTotal -= m_lastSecond.front().sentences;
        m_lastSecond.pop_front();
    }
}

std::uint64_t PositionFeed::sentencesPerSecond(Clock::time_point now) const {
    if (!m_lastSentence || now - *m_lastSentence > std::chrono::seconds(1) + kJitter)
        return 0;
    // Sentences at the very start of the second with a silence after them are the epoch before,
    // come a little early: counted, a steady 1 Hz receiver would now and then read double.
    const Clock::time_point bandEnd = *m_lastSentence - std::chrono::seconds(1) + kJitter;
    std::uint64_t early = 0;
    auto next = m_lastSecond.begin();
    for (; next->at < bandEnd; ++next)
        early += next->sentences;
    if (early > 0 && next->at - std::prev(next)->at > kJitter)
        return m_lastSecondTotal - early;
    return m_lastSecondTotal;
}
