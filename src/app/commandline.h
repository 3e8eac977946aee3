// The command line: --help and --version answered before any window or display exists.
#pragma once

#include <optional>
#include <ostream>

// Qt's own options (-platform, -style, -display, ...) are left for the application object.
// Returns the exit status when the command line has been answered and the program must end;
// nothing when the windows should start.
[[nodiscard]] std::optional<int> AnswerCommandLine(int argc, const char *const *argv,
                                                   std::ostream &out, std::ostream &err);
