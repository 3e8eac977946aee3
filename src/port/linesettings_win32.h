// The DCB side of the line: the one block of line settings a Windows driver takes.
#pragma once

#include "port/linesettings.h"

#include <windows.h>

// Binary, nothing stripped or replaced, line errors not stopping reception; the framing, flow
// control and speed asked for; DTR and RTS held as given unless the flow control drives RTS.
void FillDcb(DCB &dcb, const LineSettings &line, bool dtr, bool rts);

// Whether the driver holds the framing and speed of wanted.
[[nodiscard]] bool DcbHolds(const DCB &got, const DCB &wanted);
