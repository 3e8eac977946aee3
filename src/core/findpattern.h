// Finding a pattern in the receive pane's bytes: text, with or without case, or hex bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "0D 0A 24", "0d0a24", "D A 24": pairs of hex digits, a lone digit between spaces being one
// byte; nullopt for anything else or for no byte at all.
[[nodiscard]] std::optional<std::string> ParseHexBytes(std::string_view text);

struct FindMatch {
    std::size_t pos;
    std::size_t length;
    friend bool operator==(const FindMatch &, const FindMatch &) = default;
};

// Every match in order, none overlapping the one before. Case is folded for ASCII letters only,
// since the bytes may be in any encoding.
[[nodiscard]] std::vector<FindMatch> FindText(std::string_view haystack, std::string_view needle,
                                              bool matchCase);

// The bytes themselves and, since a hex rendering shows "0D 0A 24 " in their place, that text
// too; both kinds in one ordered list.
[[nodiscard]] std::vector<FindMatch> FindHexBytes(std::string_view haystack,
                                                  std::string_view bytes);

// The match to go to: the first starting at or after `from` (forward, from the selection's
// end) or the last ending at or before it (backward, from its start), wrapping around; nullopt
// when there is none. `wrapped` says whether it went round.
struct FindStep {
    std::size_t index;
    bool wrapped;
};
[[nodiscard]] std::optional<FindStep> StepToMatch(const std::vector<FindMatch> &matches,
                                                  std::size_t from, bool forward);
