// The CRC-16 of a whole byte string, eight bytes a step.
#include "core/icrc.h"

#include <array>

namespace {

static_assert(Crc16Update(0, 1) == 0x1021 && Crc16Update(0, 2) == 0x2042 &&
              Crc16Update(0, 3) == 0x3063);

// kSlices[k][i]: the CRC, from 0, of byte i followed by k zero bytes. The CRC is linear, so
// eight bytes fold into the register as eight independent lookups instead of a chain of eight.
using Slices = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Slices makeSlices() {
    Slices slices{};
    slices[0] = crc16_detail::kTable;
    for (std::size_t k = 1; k < slices.size(); ++k)
        for (unsigned i = 0; i < 256; ++i)
            slices[k][i] = Crc16Update(slices[k - 1][i], 0);
    return slices;
}

constexpr Slices kSlices = makeSlices();

std::uint8_t at(std::string_view bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

} // namespace

std::uint16_t Crc16(std::string_view bytes) {
    std::uint16_t crc = 0xFFFF;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        crc = static_cast<std::uint16_t>(
            kSlices[7][at(bytes, i) ^ (crc >> 8)] ^ kSlices[6][at(bytes, i + 1) ^ (crc & 0xFF)] ^
            kSlices[5][at(bytes, i + 2)] ^ kSlices[4][at(bytes, i + 3)] ^
            kSlices[3][at(bytes, i + 4)] ^ kSlices[2][at(bytes, i + 5)] ^
            kSlices[1][at(bytes, i + 6)] ^ kSlices[0][at(bytes, i + 7)]);
    }
    for (; i < bytes.size(); ++i)
        crc = Crc16Update(crc, at(bytes, i));
    return crc;
}
