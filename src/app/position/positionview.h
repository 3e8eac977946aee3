// The position view: what the tracker's NMEA sentences say, live, with the track's export.
#pragma once

#include <QWidget>

#include <cstdint>

class PositionFeed;
class QLabel;
class QPushButton;
class QTimer;
class SatelliteChart;
class SaveDialog;
class TrackPlot;

class PositionView : public QWidget {
    Q_OBJECT
public:
    // Shows what the feed holds; the feed outlives the view.
    explicit PositionView(const PositionFeed &feed, QWidget *parent = nullptr);

    QLabel *StatusLine = nullptr;
    QLabel *UtcValue = nullptr;
    QLabel *LatitudeValue = nullptr;
    QLabel *LongitudeValue = nullptr;
    QLabel *AltitudeValue = nullptr;
    QLabel *SpeedValue = nullptr;
    QLabel *CourseValue = nullptr;
    QLabel *HdopValue = nullptr;
    QLabel *PdopValue = nullptr;
    QLabel *VdopValue = nullptr;
    QLabel *TalkerValue = nullptr;
    SatelliteChart *Satellites = nullptr;
    TrackPlot *Track = nullptr;
    QPushButton *ExportTrack = nullptr;
    SaveDialog *ExportDialog = nullptr;

    // Brings the texts up to date; the timer calls it four times a second while shown.
    void refresh();
    // "Export track...": the fixes so far as GPX 1.1.
    void ExportTrackClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const PositionFeed &m_feed;
    QTimer *m_redraw = nullptr;
    std::uint64_t m_shownGeneration = UINT64_MAX;
};
