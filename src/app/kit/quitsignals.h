// Ending the program cleanly when the system asks it to stop (SIGINT, SIGTERM, SIGHUP), from
// any moment.
#pragma once

// Call once, after the application object exists. A quit signal then ends every event loop,
// a box's or a dialog's too, and any loop started after it returns at once.
void QuitOnTerminationSignals();

// True once a quit signal has come: the main event loop must not start any more.
[[nodiscard]] bool QuitSignalled();
