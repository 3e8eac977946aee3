// What each platform's side of the file unit provides (textfile_posix.cpp, textfile_win32.cpp).
#pragma once

#include "sys/fileerror.h"
#include "sys/textfile.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// None of these waits on a pipe or a device at the path, and each refuses, at its Create
// step, anything there that is not a regular file.

// Creates or replaces the file with text, also through a link; Create when the file could
// not be opened.
[[nodiscard]] FileResult ReplaceFileContents(const std::string &path, std::string_view text);

// Creates the file or empties it, refusing a link at path; `created` names the file made.
[[nodiscard]] FileResult CreateEmptyFile(const std::string &path, FileIdentity &created);

// Appends the pieces, in order, to the end of the file at path while it is still `expected`;
// NotFound when path names another file, a link or nothing. On a failure the file is cut
// back to its old end, so no torn block stays behind.
[[nodiscard]] FileResult AppendToExistingFile(const std::string &path,
                                              const std::optional<FileIdentity> &expected,
                                              std::initializer_list<std::string_view> pieces);

// A regular file held open while a recording runs: created or emptied at open (through a link
// too), then written on from its end, each write whole or cut back to where it was.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    [[nodiscard]] FileResult open(const std::string &path);
    [[nodiscard]] FileResult write(std::string_view data);
    // Back to the first size bytes, as after a write that failed.
    [[nodiscard]] FileResult cutTo(std::uint64_t size);
    // Some file systems report a failed write only here.
    [[nodiscard]] FileResult close();
    [[nodiscard]] bool isOpen() const { return m_handle != -1; }

private:
    std::intptr_t m_handle = -1; // a descriptor, or a Windows handle
    std::uint64_t m_size = 0;
};
