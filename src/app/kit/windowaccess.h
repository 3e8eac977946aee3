// The program's windows heard as windows by a screen reader.
#pragma once

// Qt gives a window built on a plain QWidget the role of a client area ("filler" to AT-SPI);
// after this call the program's own such windows have the role Window. Once is enough.
void InstallWindowAccessibility();
