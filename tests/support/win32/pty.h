// A pseudo-terminal pair on Windows: the program opens the slave as a COM port of the Wine
// prefix, the test talks on the master through the relay of tests/wine/winerun.py.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

class PseudoTerminal {
public:
    PseudoTerminal();                                 // behind the next free COM port
    explicit PseudoTerminal(const std::string &port); // behind that one, "COM12" say
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // The port name the program opens; the same name as the slave's path on Linux.
    [[nodiscard]] const std::string &slavePath() const { return m_port; }

    void send(std::string_view bytes) const; // all of them, waiting for room as the line needs
    // Reads until count bytes came or the line was silent for quietMs.
    [[nodiscard]] std::string receive(std::size_t count, int quietMs = 2000) const;

    // The line settings the program gave the slave, as the master sees them.
    struct LineSettings {
        unsigned speed = 0; // bits per second, any the line holds
        int dataBits = 0;
        char parity = '?'; // N, E or O
        int stopBits = 0;
        bool rtsCts = false;
        bool xonXoff = false;
        bool raw = false; // no line editing, echo or signal characters
    };
    [[nodiscard]] LineSettings lineSettings() const;
    [[nodiscard]] unsigned lineSpeed() const { return lineSettings().speed; }
    void cookLine() const; // 7E2 at 1200, flow control on: all of it for the program to undo
    void setLineSpeed(unsigned bits) const; // behind the program's back

    // Whether DTR and RTS are raised; false with the reason when the device cannot tell.
    [[nodiscard]] bool modemLines(bool &dtr, bool &rts, std::string &reason) const;

    void holdSlave();   // keeps the slave open from our side too
    void closeMaster(); // the device vanishes
    void replug();      // a fresh pair behind the same port name

private:
    // One request to the relay: true with the answer, or false with its error.
    bool ask(const std::string &request, std::string &answer) const;
    std::string expect(const std::string &request) const; // the answer, or throws

    std::uintptr_t m_socket; // a winsock SOCKET, kept out of this header
    std::string m_port;
    mutable std::mutex m_mutex;
    mutable std::string m_inbox; // what came from the relay beyond the last answer
};
