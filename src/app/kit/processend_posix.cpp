// Ending the process on POSIX: the teardown is quick there, and it runs as usual.
#include "app/kit/processend.h"

void EndProcessBeforeTeardown(int) {}
