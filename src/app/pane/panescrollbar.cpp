// The receive pane's scroll bar: painted again only when it would look different.
#include "app/pane/panescrollbar.h"

#include <QStyleOptionSlider>

PaneScrollBar::Look PaneScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    return {option.rect,
            slider,
            option.state,
            option.activeSubControls,
            option.sliderValue == option.minimum,
            option.sliderValue == option.maximum};
}

bool PaneScrollBar::looksAsPainted() const {
    return m_paintedOnce && look() == m_painted;
}

void PaneScrollBar::changeAtOnce(const std::function<void()> &change) {
    ++m_holding;
    try {
        change();
    } catch (...) {
        --m_holding;
        update();
        throw;
    }
    if (--m_holding == 0 && !looksAsPainted())
        update();
}

void PaneScrollBar::sliderChange(SliderChange change) {
    // Hover, presses, resizes, focus and style changes repaint it their own ways; only the
    // range, the steps and the value come through here. A repaint still pending shows the look
    // of its own moment, so one is needed only when the last painted look is not the current.
    if (change != SliderOrientationChange && (m_holding > 0 || looksAsPainted()))
        return;
    QScrollBar::sliderChange(change);
}

void PaneScrollBar::paintEvent(QPaintEvent *event) {
    m_painted = look();
    m_paintedOnce = true;
    QScrollBar::paintEvent(event);
}
