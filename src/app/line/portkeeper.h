// The open port's device going away: said where a user sees it, and with the reopen choice on,
// the same device opened again with the same settings when it returns.
#pragma once

#include "core/clock.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QTimer;
class TComm;

class PortKeeper : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // A notice the user must see: that the device went, and that it came back.
        std::function<void(const std::string &notice)> tell;
        // The gap line for the receive pane (and so the log), once the device is back.
        std::function<void(const std::string &line)> markGap;
    };

    // Takes over port's OnDeviceGone; port outlives the keeper.
    PortKeeper(TComm &port, Hooks hooks, QObject *parent = nullptr);
    ~PortKeeper() override;

    void setReopen(bool reopen);
    [[nodiscard]] bool reopen() const { return m_reopen; }

    // After each open the user made: the device to find again is the one just opened.
    void opened();
    // The user closed the port: nothing to wait for any more.
    void closed();

    // The port as the user opened it, which the keeper finds again.
    [[nodiscard]] const std::string &portName() const { return m_portName; }

    // Between the device going away and its reopening, with the reopen choice on.
    [[nodiscard]] bool away() const { return m_away; }
    // Why a send is refused while away: the port and since when.
    [[nodiscard]] std::string awayNotice() const;

    // How often the device is looked for while away: well within a second of its return.
    static constexpr int kLookMs = 250;

private:
    void deviceGone();
    void lookForDevice();

    TComm &m_port;
    Hooks m_hooks;
    bool m_reopen = false;
    bool m_away = false;
    std::string m_portName; // as the user chose it
    std::string m_identity; // what finds the same device again
    ClockMoment m_wentAt;
    QTimer *m_look = nullptr;
    // The reader's call may still be queued when the keeper is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
