// The file unit's POSIX side: open, write, truncate and close, each step checked.
#include "posixerror.h"
#include "textfile_platform.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

FileError FileErrorFromErrno(FileError::Step step, int err) {
    using Kind = FileError::Kind;
    Kind kind = Kind::Other;
    switch (err) {
    case ENOENT:
        kind = Kind::NotFound;
        break;
    case ENOTDIR:
    case ENAMETOOLONG:
        kind = Kind::InvalidName;
        break;
    case EMFILE:
    case ENFILE:
        kind = Kind::TooManyFiles;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        kind = Kind::AccessDenied;
        break;
    case ENOSPC:
    case EDQUOT:
        kind = Kind::DiskFull;
        break;
    default:
        break;
    }
    return {step, kind, err, std::strerror(err)};
}

namespace {
FileError failed(FileError::Step step) {
    return FileErrorFromErrno(step, errno);
}

// Retries short and interrupted writes; false with errno set when the file refuses bytes.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
} // namespace

FileResult ReplaceFileContents(const std::string &path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(FileError::Step::Create);
    if (!writeAll(fd, text)) {
        const FileError error = failed(FileError::Step::Write);
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0)
        return failed(FileError::Step::Write);
    return {};
}

FileResult AppendToExistingFile(const std::string &path,
                                std::initializer_list<std::string_view> pieces) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); // it must exist already
    if (fd < 0)
        return failed(FileError::Step::Create);
    ::close(fd);
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return failed(FileError::Step::Create);
    const off_t end = ::lseek(fd, 0, SEEK_END);
    bool written = end >= 0;
    for (auto piece = pieces.begin(); written && piece != pieces.end(); ++piece)
        written = writeAll(fd, *piece);
    if (!written) {
        const FileError error = failed(FileError::Step::Write);
        // A torn block would be written again whole by the retry: cut it off.
        if (end >= 0) {
            const int cut = ::ftruncate(fd, end);
            static_cast<void>(cut); // the write's error is the one to report
        }
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0)
        return failed(FileError::Step::Write);
    return {};
}
