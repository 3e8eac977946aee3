// A label whose caption changes many times a second: always current, drawn a few times a second.
#pragma once

#include "app/kit/drawpace.h"

#include <QLabel>

class CountLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The caption is set at once; when the last drawing is recent, the new one waits for the
    // rest of the interval, so a steady stream of chunks costs a few repaints a second.
    void setCount(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void drawNow(bool byTimer);
    // A count is digits only: laid out without shaping wherever that moves none of them, its
    // drawings skip the shaper, which sets itself up anew for every one of them.
    void skipShapingWhereAlike();
    // A caption set within 50 ms of its drawing's due time is drawn at once; a stream's chunks
    // come more often, so its drawings ride on their wake-ups.
    DrawPace m_pace{250, 50};
};
