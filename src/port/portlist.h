// The system's serial ports and the device behind a port name.
#pragma once

#include <string>
#include <vector>

// Serial devices under sysfsRoot (normally /sys/class/tty) with a real device behind them,
// in natural order (ttyS2 before ttyS10); empty when there are none.
[[nodiscard]] std::vector<std::string>
SystemSerialPorts(const std::string &sysfsRoot = "/sys/class/tty");

// "COMn" -> /dev/ttyS(n-1); "/..." unchanged; anything else -> /dev/NAME.
[[nodiscard]] std::string DeviceForPortName(const std::string &name);
