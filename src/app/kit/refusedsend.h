// The one line a send the port refused leaves, for both windows.
#pragma once

#include <cstddef>

// On standard error: the window has no place for it, and a box for every refused auto-send
// would bury the user.
void ReportRefusedSend(std::size_t bytes, std::size_t room);
