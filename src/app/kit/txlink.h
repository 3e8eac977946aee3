// What a window beside the main one is given to send: the transmit path's own send, and what
// the port tells of its queue and its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class QString;

struct TxLink {
    // Counted as Tx; false when the port is closed or cannot take the bytes whole now.
    std::function<bool(std::string_view bytes)> send;
    std::function<bool()> isOpen;
    std::function<std::size_t()> room;      // what a send could take now
    std::function<std::uint64_t()> written; // bytes the port has put on the line, ever
    std::function<std::uint32_t()> baud;
};

// Where a window's notices go that the user must see; the main window gives it.
using Notify = std::function<void(const QString &message)>;
