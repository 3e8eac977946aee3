// A style that draws a tall control in bands, so that Qt's painting never needs its thread pool.
#pragma once

#include <QProxyStyle>

// Qt's raster painter hands a fill of about a hundred lines or more to its thread pool, and
// waking those threads costs more than filling a scroll bar. Drawn band by band, each fill is
// short enough to stay on the painting thread; the pixels are the application style's own.
class BandedStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kBandHeight = 64;

    using QProxyStyle::QProxyStyle;

    // The controls it draws fill all of themselves, so their repaints need nothing behind them;
    // the application style's polish would say otherwise.
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override;
};
