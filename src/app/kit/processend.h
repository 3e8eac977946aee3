// Ending the process once the program's own end is done, where tearing the windows down costs
// the user time.
#pragma once

// Windows: ends the process with this status, its windows still up for the system to take
// down; the program's static objects still end (the notices' last counts) and the C streams
// are flushed. Under Wine without a window manager each window hidden costs two seconds, so a
// teardown of three open windows took six. Elsewhere it returns, and the usual teardown follows.
void EndProcessBeforeTeardown(int status);
