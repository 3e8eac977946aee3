// What was sent from the transmit pane, newest last, recalled one entry at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TxHistory {
public:
    static constexpr std::size_t kLimit = 100;

    // A repeat of the newest entry is not kept twice; the oldest goes beyond the bound. Ends
    // any recall.
    void add(std::string_view sent);

    // Older: the entry before the one shown, starting from the newest; `editing` is kept to
    // come back to. Newer: towards it again. nullopt: nothing further that way.
    [[nodiscard]] std::optional<std::string> older(std::string_view editing);
    [[nodiscard]] std::optional<std::string> newer();

    [[nodiscard]] const std::vector<std::string> &entries() const { return m_entries; }

    // One escaped entry per line, oldest first; a line that does not read is skipped.
    [[nodiscard]] std::string toText() const;
    void loadText(std::string_view text);

private:
    std::vector<std::string> m_entries;
    std::size_t m_recall = 0; // entries().size(): not recalling
    std::string m_editing;
};
