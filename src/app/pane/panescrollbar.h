// The receive pane's scroll bar: painted again only when it would look different.
#pragma once

#include <QRect>
#include <QScrollBar>
#include <QStyle>

#include <functional>

// A stream changes the pane's range at every refresh, and Qt repaints a scroll bar for each
// change, even where the slider, already at its least length and at the bottom, keeps to the
// same pixels: drawn in bands, the bar was then the dearest part of the refresh.
class PaneScrollBar : public QScrollBar {
    Q_OBJECT
public:
    using QScrollBar::QScrollBar;

    // The range, steps and value that `change` sets are drawn once afterwards, and only when
    // the bar then looks different from its last painting: a range that grows ahead of the
    // value taken to its new end would otherwise repaint the slider on its way there.
    void changeAtOnce(const std::function<void()> &change);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What the style draws from: the control's size, where its slider lies, its state, and
    // whether either end is reached (an arrow at a reached end may be drawn inactive).
    struct Look {
        QRect area;
        QRect slider;
        QStyle::State state;
        QStyle::SubControls active;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look &) const = default;
    };
    [[nodiscard]] Look look() const;
    [[nodiscard]] bool looksAsPainted() const;

    Look m_painted;
    bool m_paintedOnce = false;
    int m_holding = 0; // changeAtOnce calls under way
};
