// The transmit history's recall and its file text.
#include "core/txhistory.h"

#include "core/lineescape.h"

// Keeps a bounded list of sent texts and a cursor that older and newer step through it. A cursor
// equal to the list's size means no recall. Adding or loading puts it back there, even when the
// text is empty or a repeat.
void TxHistory::add(std::string_view sent) {
    if (!sent.empty() && (m_entries.empty() || m_entries.back() != sent)) {
        m_entries.emplace_back(sent);
        if (m_entries.size() > kLimit)
            m_entries.erase(m_entries.begin());
    }
    m_recall = m_entries.size();
}

std::optional<std::string> TxHistory::older(std::string_view editing) {
    if (m_recall == 0)
        return std::nullopt;
    // Only the first step back saves the edited text; later steps already show an entry.
    if (m_recall == m_entries.size())
        m_editing = editing;
    return m_entries[--m_recall];
}

std::optional<std::string> TxHistory::newer() {
    if (m_recall >= m_entries.size())
        return std::nullopt;
    ++m_recall;
    return m_recall == m_entries.size() ? m_editing : m_entries[m_recall];
}

std::string TxHistory::toText() const {
    std::string text;
    for (const std::string &entry : m_entries)
        text += EscapeLine(entry) + "\r\n";
    return text;
}

void TxHistory::loadText(std::string_view text) {
    m_entries.clear();
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        // Going through add keeps the limit: of 101 distinct lines the last 100 stay.
        if (const auto entry = UnescapeLine(line))
            add(*entry);
    }
    m_recall = m_entries.size();
}
