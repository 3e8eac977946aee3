// The pace of something that changes many times a second and is drawn a few times a second.
#include "app/kit/drawpace.h"

#include <QTimerEvent>

bool DrawPace::dueNow() const {
    return m_drawnByTimer || sinceDrawn() >= m_intervalMs - m_earlyMs;
}

bool DrawPace::recent() const {
    return m_sinceDrawn.isValid() && m_sinceDrawn.elapsed() < m_intervalMs;
}

void DrawPace::drawLater(QObject *owner) {
    if (m_timer.isActive())
        return;
    const qint64 since = sinceDrawn();
    const qint64 wait = since >= m_intervalMs ? 0 : m_intervalMs - since;
    m_timer.start(static_cast<int>(wait), Qt::PreciseTimer, owner);
}

void DrawPace::drawn(bool byTimer) {
    m_timer.stop();
    m_sinceDrawn.restart();
    m_drawnByTimer = byTimer;
}

bool DrawPace::isTimer(const QTimerEvent *event) const {
    return event->timerId() == m_timer.timerId();
}

qint64 DrawPace::sinceDrawn() const {
    return m_sinceDrawn.isValid() ? m_sinceDrawn.elapsed() : m_intervalMs;
}
