// The program's file writes: capture files and the auto-save log, with the user's error texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The file a path named when it was opened, whatever the path names later: the device and
// inode, or the volume's serial number and the file's index on it.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// Creates or replaces the regular file at path, also through a link. Throws
// "Cannot create file "<path>". <reason>" or "Stream write error".
void WriteCaptureFile(const std::string &path, std::string_view text);

// Creates the file, or empties it, never through a link standing at path; throws EInOutError.
[[nodiscard]] FileIdentity CreateEmptyLog(const std::string &path);

// Appends text and CR LF to the log that CreateEmptyLog made at path, none when it failed;
// never creates it. A path that names another file now, or none, is "File not found".
// Throws EInOutError. The block goes in whole or not at all, so a retry after a failure
// writes nothing twice.
void FlushAutoSaveLog(const std::string &path, const std::optional<FileIdentity> &log,
                      std::string_view text);
