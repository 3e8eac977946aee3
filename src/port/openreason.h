// Why the system refused to open a port, in words a user can act on.
#pragma once

#include <string>

// The system's text for the error of a failed open (errno; GetLastError on Windows), with what
// to do where that is known: on Linux a refused permission needs the dialout group; a busy or
// locked port is held by another program.
[[nodiscard]] std::string OpenFailureReason(int error);
