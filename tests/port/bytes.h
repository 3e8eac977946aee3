// Byte strings for the port tests: a repeatable pattern and the view the port's writer takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using Bytes = std::string;

// 251 is prime, so the sequence does not line up with 2048-byte chunks.
inline Bytes pattern(std::size_t count, std::uint8_t seed = 0) {
    Bytes out(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<char>((i + seed) % 251);
    return out;
}

inline const std::uint8_t *bytesOf(const Bytes &bytes) {
    return reinterpret_cast<const std::uint8_t *>(bytes.data());
}
