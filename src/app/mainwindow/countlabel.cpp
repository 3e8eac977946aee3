// A label whose caption changes many times a second: always current, drawn a few times a second.
#include "app/mainwindow/countlabel.h"

#include <QFontMetricsF>
#include <QTimerEvent>

namespace {
// Whether every digit, alone and beside every other, advances alike with and without shaping.
bool digitsAlikeUnshaped(const QFont &font) {
    QFont unshaped = font;
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    const QFontMetricsF shaped(font);
    const QFontMetricsF plain(unshaped);
    for (char16_t first = u'0'; first <= u'9'; ++first) {
        for (char16_t second = u'0'; second <= u'9'; ++second) {
            const QString pair = QString(QChar(first)) + QChar(second);
            if (shaped.horizontalAdvance(pair) != plain.horizontalAdvance(pair))
                return false;
        }
        if (shaped.horizontalAdvance(QChar(first)) != plain.horizontalAdvance(QChar(first)))
            return false;
    }
    return true;
}
} // namespace

void CountLabel::setCount(const QString &text) {
    const qint64 since = m_sinceDrawn.isValid() ? m_sinceDrawn.elapsed() : kDrawIntervalMs;
    // After a drawing its timer made, the next caption is drawn at once, so that drawings fall
    // in with counts coming at the drawing's own pace rather than each just before the next.
    if (m_drawnByTimer || since >= kDrawIntervalMs - kDrawEarlyMs) {
        // Close enough to the drawing due: taken along now, so its timer wakes nobody.
        setText(text);
        drawNow(false);
        return;
    }
    if (!m_deferred.isActive())
        setUpdatesEnabled(false);
    setText(text); // while a drawing is due, that drawing shows this caption
    if (!m_deferred.isActive())
        m_deferred.start(static_cast<int>(kDrawIntervalMs - since), Qt::PreciseTimer, this);
}

void CountLabel::drawNow(bool byTimer) {
    m_deferred.stop();
    m_drawnByTimer = byTimer;
    if (!updatesEnabled())
        setUpdatesEnabled(true); // repaints with the caption of the moment
    m_sinceDrawn.restart();
}

void CountLabel::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        skipShapingWhereAlike();
}

void CountLabel::skipShapingWhereAlike() {
    QFont drawn = font();
    if ((drawn.styleStrategy() & QFont::PreferNoShaping) || !digitsAlikeUnshaped(drawn))
        return;
    drawn.setStyleStrategy(QFont::PreferNoShaping);
    setFont(drawn); // its own FontChange finds the strategy set
}

void CountLabel::timerEvent(QTimerEvent *event) {
    if (event->timerId() != m_deferred.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    drawNow(true);
}
