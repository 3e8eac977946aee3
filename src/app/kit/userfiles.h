// Files of the user's own beside the settings: the saved commands and the transmit history.
#pragma once

#include <QString>

#include <string>

// <config>/Brindlemoor/Kestrum/<name>: ~/.config/... on Linux, %LOCALAPPDATA%\... on Windows.
// The folder is made when missing.
[[nodiscard]] QString UserFilePath(const QString &name);

// The whole file as bytes; throws "Cannot open file "<path>". <reason>".
[[nodiscard]] std::string ReadWholeFile(const QString &path);
// The same, empty for a file that does not exist.
[[nodiscard]] std::string ReadFileIfThere(const QString &path);
