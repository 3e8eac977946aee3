// The pseudo-terminal pair the simulator serves on.
#pragma once

#include <optional>
#include <string>

struct PtyPair {
    int master = -1; // non-blocking
    std::string slavePath;
};

// The slave is left in raw mode and closed again, so that the first terminal to open it is
// the one that "connects". Throws std::system_error.
[[nodiscard]] PtyPair OpenPtyPair();

// A pseudo-terminal's master reports a hang-up while nobody holds the slave open.
[[nodiscard]] bool PeerConnected(int master);

// Bytes written to the master that the terminal has not read yet; empty when the slave
// cannot be opened to ask (a terminal that took it exclusively, without root).
[[nodiscard]] std::optional<int> UnreadBytes(const std::string &slavePath);
