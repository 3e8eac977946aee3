// The speed list: plain speeds and presets named after tracker models.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Holds the texts of the speed list, which SpeedForEntryText turns into numbers. Entries made of
// digits give their own value, and single-model names are looked up by exact text, so "Lq5" gives
// 38400 and "Lq5e" 115200. Names joined by slashes match no single model and get the default of
// 9600. A single-model name changed here must change in the lookup table too, or it falls to that
// default without any error.
inline constexpr std::array<std::string_view, 16> kSpeedEntries = {"Hx2/Hx2L/Hx2e/Hx5",
                                                                   "Rk41/Rk41e/Rk42/Rk42e",
                                                                   "Dn7/Dn8/Dn9",
                                                                   "Lq5",
                                                                   "Lq5e",
                                                                   "Lq7",
                                                                   "Lq9",
                                                                   "Dn12",
                                                                   "Pz1",
                                                                   "2400",
                                                                   "4800",
                                                                   "9600",
                                                                   "19200",
                                                                   "38400",
                                                                   "57600",
                                                                   "115200"};

// All digits (the empty text included): its value; a single-model preset: its speed;
// anything else 9600.
[[nodiscard]] std::uint32_t SpeedForEntryText(std::string_view text);
