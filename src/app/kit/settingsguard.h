// The guard before every read and write of the settings: only a plain file of the user's.
#pragma once

// What stands at the store's file is looked at without waiting on it. A pipe, a device, a
// folder, a link to one of them or to nothing, or a file far beyond any real size is set aside
// as "<file>.unreadable" with a notice, and the defaults are used. False while the file must be
// left as it is (another user's, or one the system will not open), said once in a notice: the
// options changed then last until the program ends.
[[nodiscard]] bool SettingsFileWritable();
