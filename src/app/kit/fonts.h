// The fonts of the windows' design, with the stand-ins used where they are not installed.
#pragma once

#include <QFont>

// "MS Sans Serif" at a pixel size; Arial's metrics (Liberation Sans on Linux) come closest
// where it is missing, then the system's sans-serif.
[[nodiscard]] QFont DesignFont(int pixels, bool bold = false);

// The panes' "宋体" (SimSun) at 14 pixels, or a fixed-width stand-in for the hex columns.
[[nodiscard]] QFont PaneFont();

// The font with its family kept where it is drawn as named (or as a sans-serif face); else the
// first installed sans-serif family, at the same size. Wine turns a family it lacks into a
// serif face, and Qt's message boxes and views take the application's font.
[[nodiscard]] QFont WithInstalledSansFamily(QFont font);
