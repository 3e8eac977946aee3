// Sector addressing and the payloads of the flash memory commands.
#include "core/flashcmd.h"

namespace {

// Computes sector addresses and builds command payloads: a command byte, then the fields. An
// address of 0x300000 is appended as 00 00 30 00.
void appendLowFirst(std::string &out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::uint32_t SectorAddress(std::uint32_t sector) {
    // Three sectors, 160 bytes apart, share each step of 512: sector 4 is at 512 + 160 + 0x300000
    // = 0x3002A0.
    return (sector / 3) * 512u + (sector % 3) * 160u + 0x300000u;
}

std::string FlashReadPayload(std::uint32_t address, std::uint16_t count) {
    std::string payload(1, static_cast<char>(FlashReadCommand));
    appendLowFirst(payload, address, 4);
    appendLowFirst(payload, count, 2);
    return payload;
}

std::string FlashWritePayload(std::uint32_t address, std::string_view data) {
    std::string payload(1, static_cast<char>(FlashWriteCommand));
    appendLowFirst(payload, address, 4);
    payload += data;
    return payload;
}

std::string TestPayload() {
    // Listed as characters because a plain literal would end at its first zero.
    return {static_cast<char>(TestCommand), '\0', '\0', '\0', '\0'};
}
