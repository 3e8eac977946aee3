// The system's serial ports from sysfs, and the device behind a port name on POSIX.
#include "port/portlist.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// ttyS2 before ttyS10: runs of digits compare by value, everything else byte by byte.
bool naturalLess(const std::string &a, const std::string &b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t iEnd = a.find_first_not_of("0123456789", i);
            const std::size_t jEnd = b.find_first_not_of("0123456789", j);
            std::string_view x = std::string_view(a).substr(i, iEnd - i);
            std::string_view y = std::string_view(b).substr(j, jEnd - j);
            x.remove_prefix(std::min(x.find_first_not_of('0'), x.size()));
            y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
            if (x.size() != y.size())
                return x.size() < y.size();
            if (x != y)
                return x < y;
            i = iEnd == std::string::npos ? a.size() : iEnd;
            j = jEnd == std::string::npos ? b.size() : jEnd;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b; // "ttyS01" and "ttyS1" still get a fixed order
}

// The 8250 driver registers a fixed number of ports whether or not a UART is there; those
// report the port type 0 ("unknown") and cannot be opened.
bool isPlaceholder(const fs::path &tty) {
    std::ifstream type(tty / "type");
    int value = -1;
    return type >> value && value == 0;
}

} // namespace

const char *const kSystemPortSource = "/sys/class/tty";

std::vector<std::string> SystemSerialPorts(const std::string &sysfsRoot) {
    std::vector<std::string> ports;
    std::error_code ec;
    for (fs::directory_iterator it(sysfsRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path tty = it->path();
        std::error_code deviceEc;
        // Virtual consoles, ptmx and the like have no device behind them.
        if (!fs::exists(tty / "device", deviceEc) || isPlaceholder(tty))
            continue;
        ports.push_back(tty.filename().string());
    }
    std::sort(ports.begin(), ports.end(), naturalLess);
    return ports;
}

std::string DeviceForPortName(const std::string &name) {
    const std::string_view digits =
        std::string_view(name).substr(std::min<std::size_t>(3, name.size()));
    const bool comName = name.rfind("COM", 0) == 0 && !digits.empty() && digits.size() <= 9 &&
                         std::all_of(digits.begin(), digits.end(), isDigit);
    if (comName) {
        const unsigned long number = std::stoul(std::string(digits));
        if (number >= 1)
            return "/dev/ttyS" + std::to_string(number - 1);
    }
    if (!name.empty() && name.front() == '/')
        return name;
    return "/dev/" + name;
}

const char *const kSerialByIdFolder = "/dev/serial/by-id";

std::string DeviceIdentity(const std::string &name, const std::string &byIdFolder) {
    std::error_code ec;
    const fs::path device = fs::canonical(DeviceForPortName(name), ec);
    if (ec)
        return name;
    for (fs::directory_iterator it(byIdFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkEc;
        if (fs::canonical(it->path(), linkEc) == device && !linkEc)
            return it->path().string();
    }
    return name;
}

bool DevicePresent(const std::string &identity) {
    std::error_code ec;
    return fs::is_character_file(DeviceForPortName(identity), ec);
}
