// A pseudo-terminal pair: the test plays the device on the master, the port opens the slave.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <termios.h>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    [[nodiscard]] const std::string &slavePath() const { return m_slavePath; }
    [[nodiscard]] int master() const { return m_master; }

    void send(const Bytes &bytes); // all of them, waiting for room as the line needs
    // What the port wrote, until `count` bytes came or `patience` passed without a byte.
    [[nodiscard]] Bytes
    receive(std::size_t count, std::chrono::milliseconds patience = std::chrono::milliseconds(500));

    // The slave's settings, as the master sees them (Linux hands the slave's back).
    [[nodiscard]] termios settings() const;
    void setSettings(const termios &tio);

    void closeMaster(); // the device vanishes

private:
    int m_master = -1;
    std::string m_slavePath;
};

[[nodiscard]] Bytes pattern(std::size_t count, std::uint8_t seed = 0);
