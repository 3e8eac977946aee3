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

// Where Linux keeps a link per USB serial adapter, named after the adapter itself.
extern const char *const kSerialByIdFolder;

// The port name that finds the same device again once it is back after being unplugged, for a
// port opened as name. Linux: the link under byIdFolder that leads to the same device, which
// follows the adapter when it returns as another ttyUSB, else the name itself. Windows: the
// name itself, since the COM number stays with the adapter.
[[nodiscard]] std::string DeviceIdentity(const std::string &name,
                                         const std::string &byIdFolder = kSerialByIdFolder);
// Whether the device of an identity is there to open again. Linux: its path leads to a device.
// Windows: the name is back in the system's list.
[[nodiscard]] bool DevicePresent(const std::string &identity);

// Linux: "COMn" -> /dev/ttyS(n-1); "/..." unchanged; anything else -> /dev/NAME.
// Windows: "\\.\" + name, the form that also opens COM10 and above.
[[nodiscard]] std::string DeviceForPortName(const std::string &name);
