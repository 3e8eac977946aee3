// The latest fixes in east/north metres around the first one, with a scale bar.
#pragma once

#include "core/fixtrack.h"

#include <QPointF>
#include <QWidget>

#include <vector>

// An hour at one fix a second: enough to see where the tracker went, cheap to paint.
inline constexpr std::size_t kPlottedFixes = 3600;

class TrackPlot : public QWidget {
    Q_OBJECT
public:
    explicit TrackPlot(QWidget *parent = nullptr);

    void setTrack(const FixTrack &track);

    // East and north metres of the plotted fixes, the last one current.
    [[nodiscard]] const std::vector<QPointF> &offsets() const { return m_offsets; }

    [[nodiscard]] QSize sizeHint() const override { return {300, 300}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {160, 160}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<QPointF> m_offsets;
};

// The scale bar's length: 1, 2 or 5 times a power of ten, at most `metres`.
[[nodiscard]] double ScaleBarMetres(double metres);
