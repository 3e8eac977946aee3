// The pace of something that changes many times a second and is drawn a few times a second.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>

class QObject;
class QTimerEvent;

class DrawPace {
public:
    // A drawing at most every `intervalMs`. A change coming `earlyMs` or less before the next
    // drawing is due takes that drawing along: a stream's changes come more often than that,
    // so the thread is spared the timer's wake-up.
    DrawPace(int intervalMs, int earlyMs) : m_intervalMs(intervalMs), m_earlyMs(earlyMs) {}

    // Whether a change now should be drawn at once: close to the drawing's due time, or the
    // first change after a drawing its timer made. Changes coming at the drawing's own pace
    // would otherwise each come just after the timer's drawing and wait for the next, and the
    // thread would wake for both.
    [[nodiscard]] bool dueNow() const;
    // The last drawing is less than an interval old.
    [[nodiscard]] bool recent() const;
    [[nodiscard]] bool waiting() const { return m_timer.isActive(); }
    // Unless it is set already, sets `owner`'s timer for the drawing due: at once when a whole
    // interval has passed, so the first change after a quiet spell shows as soon as the event
    // loop runs again.
    void drawLater(QObject *owner);
    // Called with every drawing, whoever made it.
    void drawn(bool byTimer);
    [[nodiscard]] bool isTimer(const QTimerEvent *event) const;

private:
    [[nodiscard]] qint64 sinceDrawn() const;

    int m_intervalMs;
    int m_earlyMs;
    QBasicTimer m_timer;
    QElapsedTimer m_sinceDrawn;
    bool m_drawnByTimer = false;
};
