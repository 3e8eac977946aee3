// The line settings kept per port name, and the reopen choice, each under a name of its own.
#pragma once

#include "port/linesettings.h"

#include <optional>
#include <string>

struct StoredLine {
    LineSettings line;
    // The speed list's entry when the speed was chosen in the line settings window: the speed
    // holds at the next open while that entry is still selected. None: the list's speed holds.
    std::optional<int> speedEntry;

    bool operator==(const StoredLine &) const = default;
};

// None when nothing is stored for the port, or what is stored is damaged.
[[nodiscard]] std::optional<StoredLine> ReadStoredLine(const std::string &port);
void WriteStoredLine(const std::string &port, const StoredLine &stored); // throws as WriteSetting

[[nodiscard]] bool ReadReopenChoice();
void WriteReopenChoice(bool reopen);
