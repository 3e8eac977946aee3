// Ending the program cleanly on Windows, where Qt's own message handling already does it.
#include "app/kit/quitsignals.h"

// A GUI program has no console, so no Ctrl+C or Ctrl+Break reaches it; taskkill's WM_CLOSE and
// the end of the session come as window messages, which Qt turns into a clean quit by itself.
void QuitOnTerminationSignals() {}

bool QuitSignalled() {
    return false;
}
