// The suggested name and the extension rule of the capture files.
#pragma once

#include "core/clock.h"

#include <string>
#include <string_view>

// date "&" time, with ':' and '/' turned into '-', then ".TXT".
[[nodiscard]] std::string SuggestedFileName(std::string_view date, std::string_view time);

// The same from the clock's date and time, read in that order.
[[nodiscard]] std::string SuggestedFileName(ClockSource &source);

// Appends ".TXT" unless the path already ends in it, letter case aside.
[[nodiscard]] std::string ApplyTxtExtension(std::string_view path);

// The same rule for any extension (given with its point).
[[nodiscard]] std::string ApplyExtension(std::string_view path, std::string_view ext);
