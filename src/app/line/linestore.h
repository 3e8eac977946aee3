// The line settings kept per port name, and the reopen choice, each under a name of its own.
#pragma once

#include "port/linesettings.h"

#include <cstdint>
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

// The line an Open of port sets: the framing stored for it (8N1, no flow control, when none
// is), at the speed the speed list gives, or at the stored speed while the list still shows
// the entry it was chosen over. Nothing stored: exactly the line the speed list makes.
[[nodiscard]] LineSettings LineForOpen(const std::string &port, std::uint32_t listSpeed,
                                       int speedEntry);
// Stores what the user set in the line settings window for port. A speed chosen there is
// remembered over the speed list's entry shown now; a change of anything else keeps the
// entry remembered before while the speed is the same. Writes nothing when nothing changes.
void RememberLine(const std::string &port, const LineSettings &line, bool speedChosen,
                  int speedEntry);

[[nodiscard]] bool ReadReopenChoice();
void WriteReopenChoice(bool reopen);
