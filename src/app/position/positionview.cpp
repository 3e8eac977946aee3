// The position view's controls, its redraw while shown, and the GPX export.
#include "app/position/positionview.h"

#include "app/kit/errorbox.h"
#include "app/kit/savedialog.h"
#include "app/position/positionfeed.h"
#include "app/position/satellitechart.h"
#include "app/position/trackplot.h"
#include "core/capturename.h"
#include "core/gpx.h"
#include "core/positiontext.h"
#include "sys/textfile.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shows a decoder's state that the view reads but does not own: texts in labels, the sky in a
// chart, the fixes in a plot. A repeating timer, started on show and stopped on hide, calls
// refresh(). That sets the status line on every pass, because it depends on the clock, and the
// rest only when the feed's generation differs from the one last shown. The export reads the same
// feed directly, so it does not depend on what the view has drawn.
constexpr int kRedrawMs = 250;

// The label starts with the unknown text, so a value reads as missing until a refresh fills it. Qt
// frees it with its owner.
QLabel *valueLabel(QWidget *owner, const char *name, const QString &what) {
    auto *label = new QLabel(QString::fromUtf8(kUnknownValue), owner);
    label->setObjectName(QString::fromLatin1(name));
    // The text is the value and so the accessible name; what it is goes in the description.
    label->setAccessibleDescription(what);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// Compares first, so a value that stays the same is not set again on each redraw. The std::string
// is taken as UTF-8.
void setText(QLabel *label, const std::string &text) {
    const QString t = QString::fromStdString(text);
    if (label->text() != t)
        label->setText(t);
}

} // namespace

PositionView::PositionView(const PositionFeed &feed, QWidget *parent)
    : QWidget(parent, Qt::Window), m_feed(feed) {
    setObjectName(QStringLiteral("PositionView"));
    setWindowTitle(QStringLiteral("Position view"));

    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setAccessibleDescription(QStringLiteral("Receiver status"));
    StatusLine->setWordWrap(true);

    auto *values = new QFormLayout;
    // Takes the member by reference and fills it, so each row() call below both creates the label
    // and sets the pointer that refresh() later writes through.
    const auto row = [&](const char *name, const char *caption, QLabel *&value) {
        const QString what = QString::fromLatin1(caption);
        value = valueLabel(this, name, what);
        auto *label = new QLabel(what + QStringLiteral(":"), this);
        label->setBuddy(value);
        values->addRow(label, value);
    };
    row("UtcValue", "UTC", UtcValue);
    row("LatitudeValue", "Latitude", LatitudeValue);
    row("LongitudeValue", "Longitude", LongitudeValue);
    row("AltitudeValue", "Altitude", AltitudeValue);
    row("SpeedValue", "Speed", SpeedValue);
    row("CourseValue", "Course", CourseValue);
    row("HdopValue", "HDOP", HdopValue);
    row("PdopValue", "PDOP", PdopValue);
    row("VdopValue", "VDOP", VdopValue);
    row("TalkerValue", "Talker", TalkerValue);

    ExportTrack = new QPushButton(QStringLiteral("Export track..."), this);
    ExportTrack->setObjectName(QStringLiteral("ExportTrack"));
    ExportDialog =
        new SaveDialog(this, QStringLiteral("ExportDialog"), QStringLiteral("*.gpx (*.gpx)"));
    connect(ExportTrack, &QPushButton::clicked, this,
            [this] { Guarded([this] { ExportTrackClick(); }); });

    Satellites = new SatelliteChart(this);
    Track = new TrackPlot(this);

    auto *left = new QVBoxLayout;
    left->addLayout(values);
    left->addStretch();
    left->addWidget(ExportTrack, 0, Qt::AlignLeft);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(Track, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StatusLine);
    layout->addLayout(top, 3);
    layout->addWidget(Satellites, 2);
    resize(760, 620);

    // Only set up here; showEvent() starts it, so a view that is created but not shown does no
    // periodic work.
    m_redraw = new QTimer(this);
    m_redraw->setInterval(kRedrawMs);
    connect(m_redraw, &QTimer::timeout, this, [this] { Guarded([this] { refresh(); }); });
    // m_shownGeneration starts at UINT64_MAX, which differs from a fresh feed's generation 0, so
    // this first pass gets past the early return and fills every value.
    refresh();
}

// The feed may have moved on while the view was hidden, so it is refreshed at once rather than
// with the timer's first tick 250 ms later.
void PositionView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    Guarded([this] { refresh(); });
    m_redraw->start();
}

void PositionView::hideEvent(QHideEvent *event) {
    // Closed, the view costs nothing: the decoder goes on without it.
    m_redraw->stop();
    QWidget::hideEvent(event);
}

void PositionView::refresh() {
    const NmeaDecoder &d = m_feed.decoder();
    const NmeaState &s = d.state();
    const auto now = PositionFeed::Clock::now();
    // The age stays empty until a first sentence has arrived, which keeps "none yet" apart from an
    // age of 0 ms.
    StatusFigures status{CurrentFixMode(s),
                         SatellitesUsed(s),
                         SatellitesInView(s),
                         std::nullopt,
                         m_feed.sentencesPerSecond(now),
                         d.counters().checksumErrors};
    // The rate and the age use the same reading of the clock, so they agree: with the last
    // sentence 1400 ms ago, the age is 1400 and the rate is already 0.
    if (const auto last = m_feed.lastSentence())
        status.msSinceSentence =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - *last).count();
    setText(StatusLine, StatusText(status));

    // The status line must be set before this return: during a silence the generation stands still
    // while the age grows and the rate falls to 0.
    if (m_feed.generation() == m_shownGeneration)
        return;
    m_shownGeneration = m_feed.generation();
    setText(UtcValue, UtcText(s.timeMs, s.date));
    setText(LatitudeValue, LatitudeText(s.latitude));
    setText(LongitudeValue, LongitudeText(s.longitude));
    setText(AltitudeValue, AltitudeText(s.altitude));
    setText(SpeedValue, SpeedText(s.speedKnots));
    setText(CourseValue, CourseText(s.course));
    setText(HdopValue, DopText(s.hdop));
    setText(PdopValue, DopText(s.pdop));
    setText(VdopValue, DopText(s.vdop));
    // The length is given as two characters, so no terminator is needed; a zero first character
    // means no talker is known.
    setText(TalkerValue, s.talker[0] ? std::string(s.talker.data(), 2) : kUnknownValue);
    Satellites->setSky(s);
    Track->setTrack(d.track());
}

// Writes the points the decoder's track holds, not the capped set the plot draws. A cancelled
// dialog returns before anything is written.
void PositionView::ExportTrackClick() {
    ExportDialog->setFileName(QStringLiteral("track.gpx"));
    if (!ExportDialog->Execute())
        return;
    // The fixes that arrived while the dialog was open are exported too.
    const std::string path =
        ApplyExtension(QFile::encodeName(ExportDialog->fileName()).toStdString(), ".gpx");
    WriteCaptureFile(path, GpxDocument(m_feed.decoder().track().points()));
}
