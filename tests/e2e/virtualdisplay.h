// A private X server (Xvfb) on a free display number, for driving the real window.
#pragma once

#include "process.h"

#include <memory>
#include <string>

class VirtualDisplay {
public:
    // Starts Xvfb; on failure name() is empty and failure() says why.
    VirtualDisplay();

    [[nodiscard]] const std::string &name() const { return m_name; } // ":N"
    [[nodiscard]] const std::string &failure() const { return m_failure; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_name;
    std::string m_failure;
};
