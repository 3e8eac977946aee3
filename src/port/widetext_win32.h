// Text between the program's 8-bit strings and the wide strings that Win32 takes.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

// codePage: CP_ACP for the program's own text (port names), CP_UTF8 for file names.
[[nodiscard]] std::wstring WideText(std::string_view text, UINT codePage);
[[nodiscard]] std::string NarrowText(std::wstring_view text, UINT codePage);
