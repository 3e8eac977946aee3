// A port name that stays while the pseudo-terminal behind it is swapped, as a USB adapter's
// name does when it is pulled out and plugged in again.
#pragma once

// Through the include path, not beside this file: on Windows win32/pty.h stands in for it.
#include <pty.h>

#include <memory>
#include <string>

class Adapter {
public:
    Adapter();
    ~Adapter();
    Adapter(const Adapter &) = delete;
    Adapter &operator=(const Adapter &) = delete;

    [[nodiscard]] const std::string &portName() const;
    [[nodiscard]] PseudoTerminal &line();
    void unplug(); // the device vanishes under the open port
    void replug(); // a fresh pseudo-terminal behind the same name

private:
    struct Plug;
    std::unique_ptr<Plug> m_plug;
};
