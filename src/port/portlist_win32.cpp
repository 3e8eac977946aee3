// The system's serial ports from the registry, and the device behind a port name on Win32.
#include "port/portlist.h"

#include "port/widetext_win32.h"

#include <algorithm>
#include <windows.h>

// Reads port names from the values of a registry key and turns a name into a Win32 device path.
// DevicePresent takes a fresh list on each call and looks for an exact match, which works because
// DeviceIdentity hands the port name back unchanged.
const char *const kSystemPortSource = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

std::vector<std::string> SystemSerialPorts(const std::string &source) {
    std::vector<std::string> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideText(source, CP_ACP).c_str(), 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return ports;
    std::wstring name(256, L'\0');
    std::wstring data(256, L'\0');
    for (DWORD index = 0;;) {
        // Both lengths are in-out and overwritten by the call, so each round sets them again from
        // the buffers. The name counts characters, the data bytes: 256 wchar_t make 512 bytes.
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE *>(data.data()), &dataBytes);
        if (result == ERROR_MORE_DATA) {
            // The index stays put, so the same value is read again into the doubled buffers.
            name.resize(name.size() * 2);
            data.resize(data.size() * 2);
            continue;
        }
        if (result != ERROR_SUCCESS)
            break; // ERROR_NO_MORE_ITEMS, or a key that went away meanwhile
        ++index;
        // Only text can name a port.
        if (type != REG_SZ)
            continue;
        std::wstring_view text(data.data(), dataBytes / sizeof(wchar_t));
        // Registry text may be stored with or without a terminating zero, which dataBytes
        // includes.
        while (!text.empty() && text.back() == L'\0')
            text.remove_suffix(1);
        ports.push_back(NarrowText(text, CP_ACP));
    }
    RegCloseKey(key);
    return ports;
}

std::string DeviceForPortName(const std::string &name) {
    // Plain names reach only COM1 to COM9; COM10 needs the form \\.\COM10.
    return "\\\\.\\" + name;
}

const char *const kSerialByIdFolder = "";

std::string DeviceIdentity(const std::string &name, const std::string &) {
    return name;
}

bool DevicePresent(const std::string &identity) {
    const std::vector<std::string> ports = SystemSerialPorts();
    return std::find(ports.begin(), ports.end(), identity) != ports.end();
}
