// The termios side of the line: speed constants and the one block of line settings we use.
#pragma once

#include <cstdint>
#include <optional>
#include <termios.h>

// The termios constant for a speed in bits per second; none for a speed Linux has no
// constant for, and none for 0, since B0 would hang the line up.
[[nodiscard]] std::optional<speed_t> SpeedConstant(std::uint32_t baud);

// Raw 8N1, receiver on, modem lines ignored, no hardware or software flow control; the
// speed too when it is one termios knows. A refusal by the driver is deliberately silent.
void ApplyLineSettings(int fd, std::uint32_t baud);
