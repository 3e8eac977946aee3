// The device frame: "@@", 16-bit length (whole frame, high byte first), payload, CRC-16, CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kFrameOverhead = 8;
inline constexpr std::size_t kMaxFramePayload = 65535 - kFrameOverhead; // 65527

// The caller must keep payload.size() <= kMaxFramePayload.
[[nodiscard]] std::string BuildDeviceFrame(std::string_view payload);
