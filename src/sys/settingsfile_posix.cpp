// The settings file's checks on POSIX: lstat and stat before a non-blocking open.
#include "sys/settingsfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SettingsFileCheck CheckSettingsFile(const std::string &path, std::uint64_t sizeLimit) {
    using State = SettingsFileCheck::State;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        // A folder missing, or a file where a folder should be: nothing there to read.
        return errno == ENOENT || errno == ENOTDIR
                   ? SettingsFileCheck{State::Absent, {}}
                   : SettingsFileCheck{State::Unreadable, std::strerror(errno)};
    // A link to nothing would have the first write make a file wherever it points.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {State::NotRegular, {}};
    if (status.st_uid != ::geteuid())
        return {State::NotOwned, {}};
    if (static_cast<std::uint64_t>(status.st_size) > sizeLimit)
        return {State::TooLarge, {}};
    // Non-blocking, in case a pipe took the file's place since the look above.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {State::Unreadable, std::strerror(errno)};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return {regular ? State::Usable : State::NotRegular, {}};
}

bool SetFileAside(const std::string &path, const std::string &aside) {
    return std::rename(path.c_str(), aside.c_str()) == 0;
}
