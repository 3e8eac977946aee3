// The file unit's POSIX side: open without waiting, regular files only, each step checked.
#include "sys/posixerror.h"
#include "sys/textfile_platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

FileError notFound() {
    return FileErrorFromErrno(FileError::Step::Create, ENOENT);
}

// A pipe, a device, a socket, or a link where none may be: the log and the capture files
// are files, and a pipe's open or write would wait for a reader.
FileError notRegularFile() {
    return {FileError::Step::Create, FileError::Kind::AccessDenied, EACCES, "Not a regular file"};
}

std::string folderOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

bool folderExists(const std::string &path) {
    struct stat status {};
    return ::stat(folderOf(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// ENOENT stands for a missing file and for a missing folder; only the first is "not found".
FileError openFailed(const std::string &path) {
    FileError error = failed(FileError::Step::Create);
    if (error.systemCode == ENOENT && !folderExists(path))
        error.kind = FileError::Kind::InvalidName;
    return error;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    [[nodiscard]] int get() const { return m_fd; }
    // Some file systems report a failed write only here.
    [[nodiscard]] FileResult close() {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0)
            return failed(FileError::Step::Write);
        return {};
    }

private:
    int m_fd;
};

// Non-blocking, so a pipe without a reader fails at once (ENXIO) instead of holding the window;
// and a terminal at the path must not become the program's controlling one.
int openWithoutWaiting(const std::string &path, int flags) {
    return ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
}

FileIdentity identityOf(const struct stat &status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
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

// flags may hold O_NOFOLLOW, whose ELOOP means a link stands at the path.
FileResult replaceRegularFile(const std::string &path, int flags, std::string_view text,
                              FileIdentity &created) {
    Descriptor fd(openWithoutWaiting(path, O_WRONLY | O_CREAT | flags));
    if (fd.get() < 0) {
        const bool special = errno == ENXIO || (errno == ELOOP && (flags & O_NOFOLLOW) != 0);
        return special ? notRegularFile() : openFailed(path);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failed(FileError::Step::Create);
    if (!S_ISREG(status.st_mode))
        return notRegularFile();
    created = identityOf(status);
    // Emptied only once it is known to be a file of ours to empty.
    if (::ftruncate(fd.get(), 0) != 0 || !writeAll(fd.get(), text))
        return failed(FileError::Step::Write);
    return fd.close();
}
} // namespace

namespace {
// The name the file at path has in the end, a link the user chose followed, so that the new
// file is made beside the file itself and the link stays a link.
std::string finalName(const std::string &path) {
    char *real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string name(real);
    std::free(real);
    return name;
}

enum class Beside { Replaced, Impossible, Failed };

// Writes the text into a new file beside the target and renames it over the target, so the
// target holds the old text or the new one, never a part. Impossible, with nothing changed,
// where the folder takes no new file or the new one could not keep the target's owner.
Beside replaceBeside(const std::string &target, const struct stat &status, std::string_view text,
                     int &err) {
    std::string temporary = folderOf(target) + "/.kestrum-XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) {
        err = errno;
        return err == EACCES || err == EPERM ? Beside::Impossible : Beside::Failed;
    }
    const auto giveUp = [&](Beside why) {
        err = errno;
        ::unlink(temporary.c_str());
        return why;
    };
    if (::fchmod(file.get(), status.st_mode & 07777) != 0 ||
        (::fchown(file.get(), status.st_uid, status.st_gid) != 0 && status.st_uid != ::geteuid()))
        return giveUp(Beside::Impossible);
    if (!writeAll(file.get(), text) || ::fsync(file.get()) != 0 || file.close())
        return giveUp(Beside::Failed);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return giveUp(errno == ENOSPC || errno == EDQUOT ? Beside::Failed : Beside::Impossible);
    return Beside::Replaced;
}
} // namespace

FileResult ReplaceFileContents(const std::string &path, std::string_view text) {
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    // Opened and checked as before, so a file that cannot be written, or no file at all, is
    // told as before; nothing is emptied.
    Descriptor target(openWithoutWaiting(path, O_WRONLY | O_CREAT));
    if (target.get() < 0)
        return errno == ENXIO ? notRegularFile() : openFailed(path);
    struct stat status {};
    if (::fstat(target.get(), &status) != 0)
        return failed(FileError::Step::Create);
    if (!S_ISREG(status.st_mode))
        return notRegularFile();
    const std::string name = finalName(path);
    int err = 0;
    switch (replaceBeside(name, status, text, err)) {
    case Beside::Replaced:
        return {};
    case Beside::Failed:
        if (!existed)
            ::unlink(name.c_str()); // made empty just now: no file stays where there was none
        return FileErrorFromErrno(FileError::Step::Write, err);
    case Beside::Impossible:
        break;
    }
    // A folder that takes no new file leaves the file's own place as the only way.
    if (::ftruncate(target.get(), 0) != 0 || !writeAll(target.get(), text))
        return failed(FileError::Step::Write);
    return target.close();
}

FileResult CreateEmptyFile(const std::string &path, FileIdentity &created) {
    return replaceRegularFile(path, O_NOFOLLOW, {}, created);
}

FileResult AppendToExistingFile(const std::string &path,
                                const std::optional<FileIdentity> &expected,
                                std::initializer_list<std::string_view> pieces) {
    Descriptor fd(openWithoutWaiting(path, O_RDWR | O_NOFOLLOW)); // never O_CREAT
    if (fd.get() < 0)
        return errno == ENXIO || errno == ELOOP ? notFound() : openFailed(path);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failed(FileError::Step::Create);
    // Whatever stands at the path now is not the log unless it is the very file created.
    if (!expected || identityOf(status) != *expected)
        return notFound();
    const off_t end = ::lseek(fd.get(), 0, SEEK_END);
    bool written = end >= 0;
    for (auto piece = pieces.begin(); written && piece != pieces.end(); ++piece)
        written = writeAll(fd.get(), *piece);
    if (!written) {
        const FileError error = failed(FileError::Step::Write);
        // A torn block would be written again whole by the retry: cut it off.
        if (end >= 0) {
            const int cut = ::ftruncate(fd.get(), end);
            static_cast<void>(cut); // the write's error is the one to report
        }
        return error;
    }
    return fd.close();
}

RecordFile::~RecordFile() {
    static_cast<void>(close());
}

FileResult RecordFile::open(const std::string &path) {
    FileIdentity created;
    if (const FileResult made = replaceRegularFile(path, 0, {}, created))
        return made;
    // Made a regular file just now, so this open cannot wait on a pipe.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return openFailed(path);
    m_handle = fd;
    m_size = 0;
    return {};
}

FileResult RecordFile::write(std::string_view data) {
    const int fd = static_cast<int>(m_handle);
    if (writeAll(fd, data)) {
        m_size += data.size();
        return {};
    }
    const FileError error = failed(FileError::Step::Write);
    static_cast<void>(cutTo(m_size)); // the write's error is the one to report
    return error;
}

FileResult RecordFile::cutTo(std::uint64_t size) {
    if (::ftruncate(static_cast<int>(m_handle), static_cast<off_t>(size)) != 0)
        return failed(FileError::Step::Write);
    m_size = size;
    return {};
}

FileResult RecordFile::close() {
    if (m_handle == -1)
        return {};
    return Descriptor(static_cast<int>(std::exchange(m_handle, -1))).close();
}
