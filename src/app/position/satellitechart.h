// Bars of the satellites in view by signal strength, grouped by system, coloured by use.
#pragma once

#include "core/nmeastate.h"

#include <QWidget>

#include <vector>

class SatelliteChart : public QWidget {
    Q_OBJECT
public:
    explicit SatelliteChart(QWidget *parent = nullptr);

    // Takes the satellites of the state; repaints, and retells the description, on a change.
    void setSky(const NmeaState &state);

    struct Bar {
        GnssSystem system;
        std::uint8_t signal;
        std::uint16_t prn;
        std::int16_t snr; // -1: in view, not tracked
        bool used;
        bool operator==(const Bar &) const = default;
    };
    // For tests: what the chart draws.
    [[nodiscard]] const std::vector<Bar> &bars() const { return m_bars; }

    [[nodiscard]] QSize sizeHint() const override { return {460, 200}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {240, 140}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<Bar> m_bars;
};
