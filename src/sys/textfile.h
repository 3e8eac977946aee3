// The program's file writes: capture files and the auto-save log, with the user's error texts.
#pragma once

#include <string>
#include <string_view>

// Creates or replaces the file. Throws "Cannot create file "<path>". <reason>" or
// "Stream write error".
void WriteCaptureFile(const std::string &path, std::string_view text);

// Creates the file, or empties it; throws EInOutError.
void CreateEmptyLog(const std::string &path);

// Appends text and CR LF to the existing log at path; never creates it. Throws EInOutError.
// The block goes in whole or not at all, so a retry after a failure writes nothing twice.
void FlushAutoSaveLog(const std::string &path, std::string_view text);
