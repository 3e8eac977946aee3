// The raw copy rate of a pseudo-terminal pair: a plain reader loop, nothing else.
#pragma once

#include <cstdint>
#include <string>

// Reads bytes from the slave at slavePath as fast as they come; MB/s (1 MB = 10^6 bytes)
// from the first byte to the last. Throws when the line falls silent for 10 s first.
[[nodiscard]] double RawCopyRate(const std::string &slavePath, std::uint64_t bytes);
