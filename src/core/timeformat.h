// The long time format of a locale without its time-zone part.
#pragma once

#include <string>
#include <string_view>

// A Qt time format (UTF-8) with every zone field "t" taken out, together with the separators
// that only set it apart: "HH:mm:ss t" and "t HH:mm:ss" give "HH:mm:ss", "H:mm:ss (t)"
// gives "H:mm:ss". Quoted text stays as it is.
[[nodiscard]] std::string TimeFormatWithoutZone(std::string_view format);

// The same format with each day-period field "B" read as Qt's AM/PM field "AP": Qt 6.4 does
// not know that field of the locale data (zh_TW's "Bh:mm:ss") and would print the letter.
[[nodiscard]] std::string DayPeriodAsAmPm(std::string_view format);
