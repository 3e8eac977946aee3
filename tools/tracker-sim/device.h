// The simulated tracker's flash memory and its answers to the console's commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint32_t kFlashSize = 4u * 1024 * 1024;
inline constexpr std::string_view kTestReplyText = "TRACKER-SIM 1.0";

struct Answer {
    enum class Kind { Read, Write, Test, Malformed, Unknown };
    Kind kind;
    std::string reply; // payload of the answering frame; empty when nothing is answered
    std::string note;  // one line for the log
};

class SimDevice {
public:
    SimDevice();

    [[nodiscard]] Answer handle(std::string_view payload);

    // Addresses wrap at 4 MiB, as on a serial flash chip whose upper address bits are unused.
    [[nodiscard]] std::string read(std::uint32_t address, std::size_t count) const;
    void write(std::uint32_t address, std::string_view data);

private:
    std::vector<char> m_flash;
};
