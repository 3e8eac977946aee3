// The termios side of the line: the one block of line settings, set through termios2.
#pragma once

#include "port/linesettings.h"

// Raw input and output, receiver on, modem lines ignored, the framing and flow control asked
// for, and the speed: a standard one by its constant, any other through BOTHER; a speed of 0
// keeps the line's own, since B0 would hang the line up. True when the driver then holds
// exactly what was asked; a block it refused or only half took is put back as it was (a speed
// of 0 is false with the rest of the block applied).
bool ApplyLineSettings(int fd, const LineSettings &line);
