// The system's serial ports from a sysfs tree, the device behind each port name, and the name
// that finds an adapter again.
#include "port/portlist.h"
#include "pty.h"
#include "tempdir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// One entry of /sys/class/tty: `device` links to a real device when there is one; 8250
// ports also carry their UART type, 0 when no UART answers.
void addTty(const fs::path &root, const std::string &name, bool device, int type = -1) {
    const fs::path tty = root / "class" / name;
    fs::create_directories(tty);
    if (device) {
        const fs::path target = root / "devices" / name;
        fs::create_directories(target);
        fs::create_directory_symlink(target, tty / "device");
    }
    if (type >= 0)
        std::ofstream(tty / "type") << type << "\n";
}

} // namespace

TEST(PortListTest, RealSerialDevicesInNaturalOrder) {
    TempDir dir;
    const fs::path &root = dir.path();
    addTty(root, "ttyS10", true, 4);
    addTty(root, "ttyS2", true, 4);
    addTty(root, "ttyS1", true, 0); // a placeholder the 8250 driver registers anyway
    addTty(root, "ttyS0", true, 4);
    addTty(root, "ttyUSB1", true);
    addTty(root, "ttyUSB0", true);
    addTty(root, "ttyACM0", true);
    addTty(root, "tty1", false);
    addTty(root, "ptmx", false);
    addTty(root, "console", false);
    EXPECT_EQ(
        SystemSerialPorts((root / "class").string()),
        (std::vector<std::string>{"ttyACM0", "ttyS0", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB1"}));
}

TEST(PortListTest, NoPortsGiveAnEmptyList) {
    TempDir dir;
    addTty(dir.path(), "tty0", false);
    addTty(dir.path(), "ttyS0", true, 0);
    EXPECT_TRUE(SystemSerialPorts((dir.path() / "class").string()).empty());
    EXPECT_TRUE(SystemSerialPorts((dir.path() / "missing").string()).empty());
}

TEST(PortListTest, PortNamesMapToDevices) {
    const std::pair<std::string, std::string> cases[] = {
        {"COM1", "/dev/ttyS0"},       {"COM10", "/dev/ttyS9"},     {"COM64", "/dev/ttyS63"},
        {"/dev/pts/7", "/dev/pts/7"}, {"ttyUSB0", "/dev/ttyUSB0"}, {"COM0", "/dev/COM0"},
        {"COM", "/dev/COM"},          {"COMx1", "/dev/COMx1"},     {"com3", "/dev/com3"},
    };
    for (const auto &[name, device] : cases)
        EXPECT_EQ(DeviceForPortName(name), device) << name;
}

TEST(PortListTest, TheIdentityIsTheAdaptersByIdLinkWhereThereIsOne) {
    TempDir dir;
    PseudoTerminal adapter, other;
    const fs::path byId = dir.path() / "by-id";
    fs::create_directories(byId);
    const fs::path link = byId / "usb-Tracker_Lq9_0042-if00-port0";
    fs::create_symlink(other.slavePath(), byId / "usb-Other_0001-if00-port0");
    fs::create_symlink(adapter.slavePath(), link);

    EXPECT_EQ(DeviceIdentity(adapter.slavePath(), byId.string()), link.string());
    EXPECT_EQ(DeviceIdentity(link.string(), byId.string()), link.string());
    // No link for it, no folder at all, or no such device: the name itself.
    PseudoTerminal unlinked;
    EXPECT_EQ(DeviceIdentity(unlinked.slavePath(), byId.string()), unlinked.slavePath());
    EXPECT_EQ(DeviceIdentity(adapter.slavePath(), (dir.path() / "none").string()),
              adapter.slavePath());
    EXPECT_EQ(DeviceIdentity("ttyKESTRUM9", byId.string()), "ttyKESTRUM9");

    EXPECT_TRUE(DevicePresent(link.string()));
    EXPECT_TRUE(DevicePresent(adapter.slavePath()));
    EXPECT_FALSE(DevicePresent((byId / "gone").string()));
    EXPECT_FALSE(DevicePresent("ttyKESTRUM9"));
    fs::create_symlink(dir.path() / "nothing", byId / "dangling");
    EXPECT_FALSE(DevicePresent((byId / "dangling").string()));
    EXPECT_FALSE(DevicePresent(byId.string())) << "a folder is no device";
}
