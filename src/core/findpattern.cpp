// Pattern parsing and the scan over the pane's bytes.
#include "core/findpattern.h"
#include "core/icaldata.h"

#include <algorithm>
#include <iterator>

namespace {

// Reads typed hex digits into bytes, finds a pattern in a haystack and picks the match to step to.
// Text and hex searches both end in scan, which returns matches by rising position. FindHexBytes
// merges two such lists, and StepToMatch counts on that order when it looks for the neighbour of a
// position.
char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <typename Equal>
std::vector<FindMatch> scan(std::string_view haystack, std::string_view needle, Equal equal) {
    std::vector<FindMatch> matches;
    // An empty needle would be found at once, with a length of 0, and the loop below would never
    // advance.
    if (needle.empty())
        return matches;
    auto from = haystack.begin();
    while (true) {
        const auto hit = std::search(from, haystack.end(), needle.begin(), needle.end(), equal);
        if (hit == haystack.end())
            return matches;
        matches.push_back({static_cast<std::size_t>(hit - haystack.begin()), needle.size()});
        // Going on behind the hit keeps matches apart: "aa" in "aaaa" is found at 0 and 2, not at
        // 1.
        from = hit + static_cast<std::ptrdiff_t>(needle.size());
    }
}

} // namespace

std::optional<std::string> ParseHexBytes(std::string_view text) {
    std::string bytes;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '\t') {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        const std::string_view token = text.substr(pos, end - pos);
        // A longer run of digits must split into pairs: "0D0A" passes, "D0A" does not.
        if (token.size() > 1 && token.size() % 2 != 0)
            return std::nullopt;
        if (!std::all_of(token.begin(), token.end(), IsHexDigit))
            return std::nullopt;
        // A lone digit becomes the low half of its byte, and the step of 2 then ends the loop: "D"
        // gives 0x0D.
        for (std::size_t i = 0; i < token.size(); i += 2) {
            const int high = token.size() == 1 ? 0 : HexDigitValue(token[i]);
            const int low = HexDigitValue(token[token.size() == 1 ? i : i + 1]);
            bytes.push_back(static_cast<char>(high * 16 + low));
        }
        pos = end;
    }
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

std::vector<FindMatch> FindText(std::string_view haystack, std::string_view needle,
                                bool matchCase) {
    if (matchCase)
        return scan(haystack, needle, [](char a, char b) { return a == b; });
    return scan(haystack, needle, [](char a, char b) { return folded(a) == folded(b); });
}

std::vector<FindMatch> FindHexBytes(std::string_view haystack, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string rendered;
    for (const char c : bytes) {
        // Spaces go only between bytes, so a rendering is also found where no space follows its
        // last byte.
        if (!rendered.empty())
            rendered += ' ';
        // char may be signed; without the cast a byte from 0x80 up could give a negative index.
        rendered += kDigits[static_cast<unsigned char>(c) >> 4];
        rendered += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    const std::vector<FindMatch> raw = FindText(haystack, bytes, true);
    const std::vector<FindMatch> shown = FindText(haystack, rendered, true);
    std::vector<FindMatch> all;
    all.reserve(raw.size() + shown.size());
    // Both inputs are sorted, as merge requires. At equal positions the raw match comes first: for
    // the byte 0x33, the haystack "33" gives raw matches at 0 and 1 and a shown one at 0.
    std::merge(raw.begin(), raw.end(), shown.begin(), shown.end(), std::back_inserter(all),
               [](const FindMatch &a, const FindMatch &b) { return a.pos < b.pos; });
    return all;
}

std::optional<FindStep> StepToMatch(const std::vector<FindMatch> &matches, std::size_t from,
                                    bool forward) {
    if (matches.empty())
        return std::nullopt;
    if (forward) {
        const auto next = std::find_if(matches.begin(), matches.end(),
                                       [from](const FindMatch &m) { return m.pos >= from; });
        if (next == matches.end())
            return FindStep{0, true};
        return FindStep{static_cast<std::size_t>(next - matches.begin()), false};
    }
    // The match before the first one that ends past `from` is the one wanted. With matches of
    // length 3 at 0 and 10, `from` 10 gives index 0, while `from` 2 has none before it and wraps
    // to index 1.
    const auto after = std::find_if(matches.begin(), matches.end(),
                                    [from](const FindMatch &m) { return m.pos + m.length > from; });
    if (after == matches.begin())
        return FindStep{matches.size() - 1, true};
    return FindStep{static_cast<std::size_t>(after - matches.begin()) - 1, false};
}
