// The system's serial ports from the registry, and the device behind each port name.
#include "port/portlist.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// A private key under HKEY_LOCAL_MACHINE, filled with values in the given order.
class RegistryKey {
public:
    explicit RegistryKey(std::string path) : m_path(std::move(path)) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, m_path.c_str());
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &m_key, nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot create the test key");
    }
    ~RegistryKey() {
        RegCloseKey(m_key);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, m_path.c_str());
    }
    void setText(const std::string &name, const std::string &text) {
        RegSetValueExA(m_key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    }
    void setNumber(const std::string &name, DWORD number) {
        RegSetValueExA(m_key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number),
                       sizeof number);
    }
    [[nodiscard]] const std::string &path() const { return m_path; }

private:
    std::string m_path;
    HKEY m_key = nullptr;
};

const std::string kTestKey = "SOFTWARE\\Kestrum-tests\\SERIALCOMM";

} // namespace

TEST(PortListTest, DataTextsInTheRegistrysOrderUnsortedWithDuplicates) {
    RegistryKey key(kTestKey);
    // Wine enumerates values by name, Windows in the order they were written: names that sort
    // in the order of writing give one expectation for both.
    key.setText("\\Device\\Serial0", "COM12");
    key.setText("\\Device\\Serial1", "COM3");
    key.setNumber("\\Device\\Serial2", 7); // not text, so no port name
    key.setText("\\Device\\Serial3", "COM7");
    key.setText("\\Device\\Serial4", "COM3");
    EXPECT_EQ(SystemSerialPorts(key.path()),
              (std::vector<std::string>{"COM12", "COM3", "COM7", "COM3"}));
}

TEST(PortListTest, MissingOrEmptyKeyGivesAnEmptyList) {
    EXPECT_TRUE(SystemSerialPorts(kTestKey + "-missing").empty());
    RegistryKey key(kTestKey);
    EXPECT_TRUE(SystemSerialPorts(key.path()).empty());
}

TEST(PortListTest, SerialCommListsEveryMappedComPortOnce) {
    // Wine writes SERIALCOMM itself from the COM ports the test runner maps; the machine's own
    // serial devices may come on top.
    const std::vector<std::string> ports = SystemSerialPorts();
    for (const std::string mapped : {"COM1", "COM2", "COM8", "COM9", "COM12"})
        EXPECT_EQ(std::count(ports.begin(), ports.end(), mapped), 1) << mapped;
}

TEST(PortListTest, PortNamesOpenInTheDeviceNamespace) {
    for (const std::string name : {"COM1", "COM10", "COM64", "CNCA0"})
        EXPECT_EQ(DeviceForPortName(name), "\\\\.\\" + name);
}

TEST(PortListTest, TheIdentityIsTheComNameAndItIsBackWhileTheSystemListsIt) {
    const std::vector<std::string> listed = SystemSerialPorts();
    if (listed.empty())
        GTEST_SKIP() << "this system lists no serial port to be back";
    for (const std::string &name : listed) {
        EXPECT_EQ(DeviceIdentity(name), name);
        EXPECT_TRUE(DevicePresent(name)) << name;
    }
    EXPECT_FALSE(DevicePresent("COM250"));
    EXPECT_FALSE(DevicePresent(""));
}
