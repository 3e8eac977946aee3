// A label whose caption changes many times a second: always current, drawn a few times a second.
#include "app/mainwindow/countlabel.h"

#include <QTimerEvent>

void CountLabel::setCount(const QString &text) {
    const qint64 since = m_sinceDrawn.isValid() ? m_sinceDrawn.elapsed() : kDrawIntervalMs;
    if (since >= kDrawIntervalMs - kDrawEarlyMs) {
        // Close enough to the drawing due: taken along now, so its timer wakes nobody.
        setText(text);
        drawNow();
        return;
    }
    if (!m_deferred.isActive())
        setUpdatesEnabled(false);
    setText(text); // while a drawing is due, that drawing shows this caption
    if (!m_deferred.isActive())
        m_deferred.start(static_cast<int>(kDrawIntervalMs - since), Qt::PreciseTimer, this);
}

void CountLabel::drawNow() {
    m_deferred.stop();
    if (!updatesEnabled())
        setUpdatesEnabled(true); // repaints with the caption of the moment
    m_sinceDrawn.restart();
}

void CountLabel::timerEvent(QTimerEvent *event) {
    if (event->timerId() != m_deferred.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    drawNow();
}
