// The adapter on Windows: the relay swaps the pty behind the COM port's link on replug.
#include "adapter.h"

struct Adapter::Plug {
    PseudoTerminal pty;
};

Adapter::Adapter() : m_plug(std::make_unique<Plug>()) {}

Adapter::~Adapter() = default;

const std::string &Adapter::portName() const {
    return m_plug->pty.slavePath();
}

PseudoTerminal &Adapter::line() {
    return m_plug->pty;
}

void Adapter::unplug() {
    m_plug->pty.closeMaster();
}

void Adapter::replug() {
    m_plug->pty.replug();
}
