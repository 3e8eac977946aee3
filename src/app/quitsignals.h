// Ending the event loop cleanly on SIGINT, SIGTERM and SIGHUP.
#pragma once

// Call once, after the application object exists.
void QuitOnTerminationSignals();
