// The open port's device going away: the notice, the wait for its return and the reopening.
#include "app/line/portkeeper.h"

#include "app/kit/appclock.h"
#include "core/clock.h"
#include "port/comm.h"
#include "port/portlist.h"

#include <QCoreApplication>
#include <QTimer>

PortKeeper::PortKeeper(TComm &port, Hooks hooks, QObject *parent)
    : QObject(parent), m_port(port), m_hooks(std::move(hooks)) {
    m_look = new QTimer(this);
    m_look->setInterval(kLookMs);
    connect(m_look, &QTimer::timeout, this, [this] { lookForDevice(); });
    // From the reader thread: the application object outlives every window, the keeper may not.
    port.OnDeviceGone = [this, alive = std::weak_ptr<int>(m_alive)] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                if (alive.lock())
                    deviceGone();
            },
            Qt::QueuedConnection);
    };
}

PortKeeper::~PortKeeper() = default;

void PortKeeper::setReopen(bool reopen) {
    m_reopen = reopen;
}

void PortKeeper::opened() {
    m_look->stop();
    m_away = false;
    m_portName = m_port.CommName();
    m_identity = DeviceIdentity(m_portName);
}

void PortKeeper::closed() {
    m_look->stop();
    m_away = false;
}

std::string PortKeeper::awayNotice() const {
    return "Not sent: the device on " + m_portName + " has been away since " + m_wentAt.time +
           "; it is reopened when it returns";
}

void PortKeeper::deviceGone() {
    // A loss told after the user closed, or reopened, is no longer news.
    if (!m_port.isOpen() || m_away)
        return;
    m_wentAt = ReadMoment(AppClock());
    std::string notice = "The device on " + m_portName + " went away at " + m_wentAt.time;
    if (m_reopen) {
        // Closed now, so that the same name can be opened afresh once it is back.
        m_port.ClosePort();
        m_away = true;
        m_look->start();
        notice += "; it is reopened when it returns";
    }
    m_hooks.tell(notice);
}

void PortKeeper::lookForDevice() {
    if (!DevicePresent(m_identity))
        return;
    m_port.setCommName(m_identity);
    try {
        m_port.OpenPort();
    } catch (const ECommsError &) {
        // Back in the list but not ready yet (udev still setting it up): the next look tries.
        return;
    }
    m_look->stop();
    m_away = false;
    const ClockMoment backAt = ReadMoment(AppClock());
    m_hooks.markGap(GapStamp(m_portName, m_wentAt, backAt));
    m_hooks.tell("The device on " + m_portName + " went away at " + m_wentAt.time +
                 " and was reopened at " + backAt.time);
}
