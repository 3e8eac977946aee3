// Modem lines, a UART's framing and a driver's refusals for a pseudo-terminal, which has none of
// them (Linux holds a pty at 8 bits without parity): the test program's own ioctl stands in front
// of the system's for one adopted device, and records what reached it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

class ModemShim {
public:
    using Clock = std::chrono::steady_clock;
    struct Event {
        std::string what; // "DTR 1", "RTS 0", "BREAK 1"
        Clock::time_point at;
    };

    explicit ModemShim(const std::string &device); // one device at a time
    ~ModemShim();
    ModemShim(const ModemShim &) = delete;
    ModemShim &operator=(const ModemShim &) = delete;

    [[nodiscard]] std::vector<Event> events() const;
    [[nodiscard]] bool dtr() const;
    [[nodiscard]] bool rts() const;
    [[nodiscard]] bool inBreak() const;
    void setInputs(int tiocmBits); // what TIOCMGET reports of CTS, DSR, CD and RI
    // The data bits and parity the device holds (CSIZE, PARENB, PARODD, CMSPAR of c_cflag),
    // kept as a UART keeps them.
    [[nodiscard]] unsigned framing() const;
    // Plays a driver that cannot run at this speed and quietly keeps the one it had.
    void keepSpeedInsteadOf(unsigned baud);
};
