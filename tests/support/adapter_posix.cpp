// The adapter on POSIX: a symbolic link in a private folder, pointed at a fresh pty on replug.
#include "adapter.h"

#include "tempdir.h"

#include <filesystem>

struct Adapter::Plug {
    TempDir dir;
    std::string link = (dir.path() / "tracker").string();
    std::unique_ptr<PseudoTerminal> pty = std::make_unique<PseudoTerminal>();
};

Adapter::Adapter() : m_plug(std::make_unique<Plug>()) {
    std::filesystem::create_symlink(m_plug->pty->slavePath(), m_plug->link);
}

Adapter::~Adapter() = default;

const std::string &Adapter::portName() const {
    return m_plug->link;
}

PseudoTerminal &Adapter::line() {
    return *m_plug->pty;
}

void Adapter::unplug() {
    m_plug->pty->closeMaster();
    // The name goes with the device, as a USB adapter's does: the pty's number is free for the
    // next pty anyone makes, and the link must not lead there.
    std::filesystem::remove(m_plug->link);
}

void Adapter::replug() {
    m_plug->pty = std::make_unique<PseudoTerminal>();
    std::filesystem::remove(m_plug->link);
    std::filesystem::create_symlink(m_plug->pty->slavePath(), m_plug->link);
}
