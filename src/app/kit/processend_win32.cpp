// Ending the process on Windows without the windows' teardown.
#include "app/kit/processend.h"

#include <cstdlib>

void EndProcessBeforeTeardown(int status) {
    std::exit(status);
}
