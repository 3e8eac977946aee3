// The flood as a raw capture: written for a replay, and a recording checked against it.
#pragma once

#include "verify.h"

#include <cstdint>
#include <string>
#include <vector>

// The flood's first `bytes` bytes in chunks of 2048, as a flood comes from the port, with the
// timing file beside; the chunk sizes go to `chunks`.
void WriteFloodCapture(const std::string &path, const SentStream &sent, std::uint64_t bytes,
                       std::vector<std::uint16_t> &chunks);

// Empty when the capture holds exactly the flood's first `bytes` bytes and its timing file
// adds up to them; else what differs.
[[nodiscard]] std::string CheckCapture(const std::string &path, const SentStream &sent,
                                       std::uint64_t bytes);
