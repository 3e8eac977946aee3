// What stands at the settings file's path, looked at before anything reads or replaces it.
#pragma once

#include <cstdint>
#include <string>

struct SettingsFileCheck {
    enum class State {
        Absent,     // nothing there: the first write makes it
        Usable,     // a regular file of this user, of a sane size
        NotRegular, // a pipe, a device, a folder, a socket, or a link to one or to nothing
        TooLarge,   // beyond any real settings file
        NotOwned,   // another user's regular file
        Unreadable, // there, but the system refuses to open it
    };
    State state = State::Absent;
    std::string reason; // for Unreadable: the system's words
};

// Never waits: a pipe without a writer or a device is not opened at all. A link is followed.
[[nodiscard]] SettingsFileCheck CheckSettingsFile(const std::string &path, std::uint64_t sizeLimit);

// Renames the path itself aside, whatever it is; a link is moved, never what it names. False
// when the system refuses.
[[nodiscard]] bool SetFileAside(const std::string &path, const std::string &aside);
