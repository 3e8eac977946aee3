// A pseudo-terminal pair: the program opens the slave by its path, the test talks on the master.
#pragma once

#include <string>
#include <string_view>
#include <termios.h>

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    [[nodiscard]] const std::string &slavePath() const { return m_slavePath; }
    [[nodiscard]] int master() const { return m_master; }

    void send(std::string_view bytes) const; // all of them, waiting for room as the line needs
    // Reads until count bytes came or the line was silent for quietMs; no Qt events run.
    [[nodiscard]] std::string receive(std::size_t count, int quietMs = 2000) const;
    // The line settings the program gave the slave, as the master sees them (Linux hands
    // the slave's back).
    [[nodiscard]] termios lineSettings() const;
    void setLineSettings(const termios &settings) const;
    // The output speed of those settings in bits per second, any speed the line holds.
    [[nodiscard]] unsigned lineSpeed() const;
    // Behind the program's back: one of the standard speeds the tests use.
    void setLineSpeed(unsigned bits) const;

    // Keeps the slave open from our side too, so the master stays readable while the
    // program's port is closed (with no slave open, a read of the master fails).
    void holdSlave();
    void closeMaster(); // the device vanishes

private:
    int m_master = -1;
    int m_heldSlave = -1;
    std::string m_slavePath;
};
