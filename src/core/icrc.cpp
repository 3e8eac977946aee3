// CRC-16/CCITT-FALSE over a byte-wide table built at compile time.
#include "icrc.h"

#include <array>

namespace {

constexpr std::uint16_t kPolynomial = 0x1021;

constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned t = 0; t < 256; ++t) {
        std::uint16_t value = static_cast<std::uint16_t>(t << 8);
        for (int bit = 0; bit < 8; ++bit) {
            const bool top = (value & 0x8000u) != 0;
            value = static_cast<std::uint16_t>(value << 1);
            if (top)
                value ^= kPolynomial;
        }
        table[t] = value;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = makeTable();

static_assert(kTable[1] == 0x1021 && kTable[2] == 0x2042 && kTable[3] == 0x3063);

} // namespace

std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t b) {
    return static_cast<std::uint16_t>((crc << 8) ^ kTable[(crc >> 8) ^ b]);
}

std::uint16_t Crc16(std::string_view bytes) {
    std::uint16_t crc = 0xFFFF;
    for (char c : bytes)
        crc = Crc16Update(crc, static_cast<std::uint8_t>(c));
    return crc;
}
