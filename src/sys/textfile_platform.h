// What each platform's side of the file unit provides (textfile_posix.cpp, textfile_win32.cpp).
#pragma once

#include "fileerror.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Creates or replaces the file with text; Create when the file could not be opened.
[[nodiscard]] FileResult ReplaceFileContents(const std::string &path, std::string_view text);

// Appends the pieces, in order, to the end of a file that exists already. On a failure the
// file is cut back to its old end, so no torn block stays behind.
[[nodiscard]] FileResult AppendToExistingFile(const std::string &path,
                                              std::initializer_list<std::string_view> pieces);
