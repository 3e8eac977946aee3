// CRC-16/CCITT-FALSE: polynomial 0x1021, start 0xFFFF, not reflected, no final XOR.
#pragma once

#include <cstdint>
#include <string_view>

[[nodiscard]] std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t b);

// The CRC of a whole byte string, from 0xFFFF.
[[nodiscard]] std::uint16_t Crc16(std::string_view bytes);
