// Payloads of the tracker's flash memory commands; addresses and counts go low byte first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint8_t FlashReadCommand = 0xD0;
inline constexpr std::uint8_t FlashWriteCommand = 0xD1;
inline constexpr std::uint8_t TestCommand = 0x90;
inline constexpr std::uint16_t kSectorBytes = 128;

[[nodiscard]] std::uint32_t SectorAddress(std::uint32_t sector);

[[nodiscard]] std::string FlashReadPayload(std::uint32_t address, std::uint16_t count);
[[nodiscard]] std::string FlashWritePayload(std::uint32_t address, std::string_view data);
[[nodiscard]] std::string TestPayload();
