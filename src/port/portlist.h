// The system's serial ports and the device behind a port name.
#pragma once

#include <string>
#include <vector>

// Where the system lists its serial ports: the tty class folder of sysfs on Linux, a registry
// key under HKEY_LOCAL_MACHINE on Windows.
extern const char *const kSystemPortSource;

// The port names the system lists under source; empty when there are none or it is missing.
// Linux: the serial devices with a real device behind them, in natural order (ttyS2 before
// ttyS10). Windows: the data texts of the key's values, in the registry's order.
[[nodiscard]] std::vector<std::string>
SystemSerialPorts(const std::string &source = kSystemPortSource);

// Linux: "COMn" -> /dev/ttyS(n-1); "/..." unchanged; anything else -> /dev/NAME.
// Windows: "\\.\" + name, the form that also opens COM10 and above.
[[nodiscard]] std::string DeviceForPortName(const std::string &name);
