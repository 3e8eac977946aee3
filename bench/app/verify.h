// Whether the log and the pane together hold the rendering of every byte the tracker sent.
#pragma once

#include "flood.h"

#include <cstdint>
#include <string>
#include <vector>

struct SentStream {
    FloodPattern pattern;
    std::uint64_t seed; // the flood is rebuilt from it, never held whole
};

// Walks the chunks as the window handled them: each must stand in the log, or the final
// pane, as a clock stamp and its rendering with the pane's CR LF rule, every flush at the
// pane limit closing a block with CR LF. Empty when all of it is there; else what differs.
[[nodiscard]] std::string FindLoss(const SentStream &sent, const std::vector<std::uint16_t> &chunks,
                                   bool rxHex, bool hex2Asc, const std::string &logPath,
                                   const std::string &pane);
