// CRC-16/CCITT-FALSE: polynomial 0x1021, start 0xFFFF, not reflected, no final XOR.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace crc16_detail {

constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned t = 0; t < 256; ++t) {
        auto value = static_cast<std::uint16_t>(t << 8);
        for (int bit = 0; bit < 8; ++bit)
            value =
                static_cast<std::uint16_t>((value & 0x8000u) ? (value << 1) ^ 0x1021u : value << 1);
        table[t] = value;
    }
    return table;
}

inline constexpr std::array<std::uint16_t, 256> kTable = makeTable();

} // namespace crc16_detail

// Inline, because callers fold whole buffers byte by byte and a call per byte halves the rate.
[[nodiscard]] constexpr std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t b) {
    return static_cast<std::uint16_t>((crc << 8) ^ crc16_detail::kTable[(crc >> 8) ^ b]);
}

// The CRC of a whole byte string, from 0xFFFF.
[[nodiscard]] std::uint16_t Crc16(std::string_view bytes);
