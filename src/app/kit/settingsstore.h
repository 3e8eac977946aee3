// The settings store's identity, written once for the window, the tests and the benchmarks.
#pragma once

#include <QSettings>

// The current user's store in the native format: on Windows exactly the registry key
// HKCU\Software\Brindlemoor\Kestrum, on Linux ~/.config/Brindlemoor/Kestrum.conf.
[[nodiscard]] QSettings SettingsStore();

// The store's file on Linux, named without reading it: making the store object reads it.
[[nodiscard]] QString SettingsFileName();
