// What each platform's side of the locale text provides (localetext_posix.cpp,
// localetext_win32.cpp).
#pragma once

#include "core/paneencoding.h"

// The encoding the user's locale gives 8-bit text.
[[nodiscard]] PaneEncoding readLocaleEncoding();
