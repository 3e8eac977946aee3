// Feeding the decoder and keeping the sentence timing per second.
#include "app/position/positionfeed.h"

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
    if (now - m_secondStart >= std::chrono::seconds(1)) {
        // The sentences of this chunk belong to the second it starts.
        const bool previousSecond = now - m_secondStart < std::chrono::seconds(2);
        m_lastSecondCount = previousSecond ? before.sentences - m_countAtSecondStart : 0;
        m_secondStart = now;
        m_countAtSecondStart = before.sentences;
    }
}

std::uint64_t PositionFeed::sentencesPerSecond(Clock::time_point now) const {
    if (!m_lastSentence)
        return 0;
    const auto sinceStart = now - m_secondStart;
    if (sinceStart >= std::chrono::seconds(2))
        return 0;
    if (sinceStart >= std::chrono::seconds(1))
        return m_decoder.counters().sentences - m_countAtSecondStart;
    return m_lastSecondCount;
}
