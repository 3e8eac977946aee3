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
    if (m_pace.dueNow()) {
        setText(text);
        drawNow(false);
        return;
    }
    if (!m_pace.waiting())
        setUpdatesEnabled(false);
    setText(text); // while a drawing is due, that drawing shows this caption
    m_pace.drawLater(this);
}

void CountLabel::drawNow(bool byTimer) {
    m_pace.drawn(byTimer);
    if (!updatesEnabled())
        setUpdatesEnabled(true); // repaints with the caption of the moment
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
    if (!m_pace.isTimer(event)) {
        QLabel::timerEvent(event);
        return;
    }
    drawNow(true);
}
