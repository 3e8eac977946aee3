// A style that draws a tall control in bands, so that Qt's painting never needs its thread pool.
#include "app/pane/bandedstyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

void BandedStyle::polish(QWidget *widget) {
    QProxyStyle::polish(widget);
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

void BandedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     QPainter *painter, const QWidget *widget) const {
    const QRect area = option->rect;
    if (area.height() <= kBandHeight) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    for (int top = area.top(); top <= area.bottom(); top += kBandHeight) {
        painter->save();
        painter->setClipRect(QRect(area.left(), top, area.width(), kBandHeight), Qt::IntersectClip);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        painter->restore();
    }
}
