// The suggested capture file name and the ".TXT" extension rule.
#include "core/capturename.h"

#include <algorithm>

// Builds a suggested name from date and time texts, and adds an extension to a path that lacks it.
// The clock overload takes one reading and passes its two texts to this one.
std::string SuggestedFileName(std::string_view date, std::string_view time) {
    std::string name;
    name.reserve(date.size() + time.size() + 5);
    name += date;
    name += '&';
    name += time;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == ':' || c == '/'; }, '-');
    name += ".TXT";
    return name;
}

std::string SuggestedFileName(ClockSource &source) {
    const ClockMoment now = ReadMoment(source);
    return SuggestedFileName(now.date, now.time);
}

std::string ApplyExtension(std::string_view path, std::string_view ext) {
    // Folds ASCII letters only, so the result is the same under every locale.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    // The size test must come first: with a path shorter than the extension, the subtraction would
    // go before its start.
    if (path.size() >= ext.size() &&
        std::equal(ext.begin(), ext.end(), path.end() - ext.size(),
                   [&](char e, char p) { return upper(e) == upper(p); }))
        return std::string(path);
    return std::string(path) + std::string(ext);
}

std::string ApplyTxtExtension(std::string_view path) {
    return ApplyExtension(path, ".TXT");
}
