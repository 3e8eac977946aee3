// Capture files: the receive pane saved byte for byte, and the auto-save log created empty.
#pragma once

#include <string>
#include <string_view>

// Creates or replaces the file. Throws "Cannot create file "<path>". <reason>" or
// "Stream write error".
void WriteCaptureFile(const std::string &path, std::string_view text);

// Creates the file, or empties it; throws EInOutError.
void CreateEmptyLog(const std::string &path);
