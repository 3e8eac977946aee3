// The file writes' error texts, the same on every platform, over the platform's own steps.
#include "sys/textfile.h"
#include "sys/fileerror.h"
#include "sys/textfile_platform.h"

#include <algorithm>

EInOutError InOutError(const FileError &error) {
    switch (error.kind) {
    case FileError::Kind::NotFound:
        return EInOutError(2);
    case FileError::Kind::InvalidName:
        return EInOutError(3);
    case FileError::Kind::TooManyFiles:
        return EInOutError(4);
    case FileError::Kind::AccessDenied:
        return EInOutError(5);
    case FileError::Kind::DiskFull:
        return EInOutError(101);
    case FileError::Kind::Other:
        break;
    }
    return EInOutError::unmapped(error.systemCode);
}

namespace {
// The path as the user's own system writes it: Qt hands Windows paths over with slashes.
std::string shownPath(std::string path) {
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

void throwInOutError(const FileResult &result) {
    if (result)
        throw InOutError(*result);
}
} // namespace

void WriteCaptureFile(const std::string &path, std::string_view text) {
    const FileResult result = ReplaceFileContents(path, text);
    if (!result)
        return;
    if (result->step == FileError::Step::Create)
        throw Exception("Cannot create file \"" + shownPath(path) + "\". " + result->reason);
    throw Exception("Stream write error");
}

FileIdentity CreateEmptyLog(const std::string &path) {
    FileIdentity created;
    throwInOutError(CreateEmptyFile(path, created));
    return created;
}

void FlushAutoSaveLog(const std::string &path, const std::optional<FileIdentity> &log,
                      std::string_view text) {
    throwInOutError(AppendToExistingFile(path, log, {text, "\r\n"}));
}
