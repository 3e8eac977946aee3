// A label whose caption changes many times a second: always current, drawn a few times a second.
#include "app/mainwindow/countlabel.h"

#include <QTimerEvent>

void CountLabel::setCount(const QString &text) {
    if (m_deferred.isActive()) { // a drawing is due anyway: it will show this caption
        setText(text);
        return;
    }
    const qint64 since = m_sinceDrawn.isValid() ? m_sinceDrawn.elapsed() : kDrawIntervalMs;
    if (since >= kDrawIntervalMs) {
        setText(text);
        m_sinceDrawn.restart();
        return;
    }
    setUpdatesEnabled(false);
    setText(text);
    m_deferred.start(static_cast<int>(kDrawIntervalMs - since), Qt::PreciseTimer, this);
}

void CountLabel::timerEvent(QTimerEvent *event) {
    if (event->timerId() != m_deferred.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    m_deferred.stop();
    setUpdatesEnabled(true); // repaints with the caption of the moment
    m_sinceDrawn.restart();
}
