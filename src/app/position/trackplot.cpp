// Painting the track to one scale in both directions, and telling where it is in words.
#include "app/position/trackplot.h"

#include "core/positiontext.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Keeps the plotted fixes as east and north metres from the track's origin, and both paints and
// describes them from that one list. setTrack() converts the newest fixes and, on a change, stores
// them, renews the description and asks for a repaint. paintEvent() then fits the list and the
// origin into the widget at one scale for both axes, so shapes and distances are not distorted,
// and derives the scale bar from the same scale.
const QColor kTrack(30, 90, 180);
const QColor kCurrent(200, 30, 30);

// x is east and y is north; the sign becomes a word and the distance is given without it, so (-12,
// 30) reads as 12 m west and 30 m north. Exactly 0 counts as east or north. The number of fixes is
// that of the plotted ones.
QString describe(const std::vector<QPointF> &offsets) {
    if (offsets.empty())
        return QStringLiteral("No fixes yet");
    const QPointF now = offsets.back();
    return QStringLiteral("%1 fixes; the latest %2 %3 and %4 %5 of the first fix")
        .arg(offsets.size())
        .arg(QString::fromStdString(DistanceText(std::fabs(now.x()))),
             now.x() < 0 ? QStringLiteral("west") : QStringLiteral("east"),
             QString::fromStdString(DistanceText(std::fabs(now.y()))),
             now.y() < 0 ? QStringLiteral("south") : QStringLiteral("north"));
}

} // namespace

// For 37 the power is 10; 50 is too long, 20 fits, so the bar is 20 metres. The steps must run
// from large to small, as the first that fits is taken. The negated test also turns a NaN into 0.
double ScaleBarMetres(double metres) {
    if (!(metres > 0))
        return 0;
    const double power = std::pow(10.0, std::floor(std::log10(metres)));
    for (const double step : {5.0, 2.0, 1.0})
        if (step * power <= metres)
            return step * power;
    // Reached when rounding in log10 or pow leaves the power slightly above metres, so that not
    // even one times it fits.
    return power;
}

TrackPlot::TrackPlot(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TrackPlot"));
    setAccessibleName(QStringLiteral("Track"));
    setAccessibleDescription(describe(m_offsets));
}

void TrackPlot::setTrack(const FixTrack &track) {
    const auto &points = track.points();
    std::vector<QPointF> offsets;
    if (track.origin()) {
        // Keeps the newest fixes: of 5000 points, the first 1400 are skipped. Offsets are still
        // measured from the track's origin, so the picture does not shift when old fixes drop out.
        const std::size_t first = points.size() > kPlottedFixes ? points.size() - kPlottedFixes : 0;
        offsets.reserve(points.size() - first);
        for (std::size_t i = first; i < points.size(); ++i) {
            const LocalOffset o = OffsetMetres(*track.origin(), points[i]);
            offsets.emplace_back(o.east, o.north);
        }
    }
    if (offsets == m_offsets)
        return;
    m_offsets = std::move(offsets);
    setAccessibleDescription(describe(m_offsets));
    update();
}

void TrackPlot::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().text().color());
    const QFontMetrics fm = fontMetrics();
    if (m_offsets.empty()) {
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No fixes yet"));
        return;
    }
    // The first fix stays in view, so the plot says how far the tracker went from it.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const QPointF &o : m_offsets) {
        minX = std::min(minX, o.x());
        maxX = std::max(maxX, o.x());
        minY = std::min(minY, o.y());
        maxY = std::max(maxY, o.y());
    }
    const int margin = fm.height() * 2;
    const QRectF area = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    // At least ten metres across, so a tracker standing still does not fill the plot with noise.
    const double span = std::max({maxX - minX, maxY - minY, 10.0});
    // The larger extent has to fit the shorter side. A track 40 m by 25 m in an area of 400 by 300
    // pixels gets 300 / 40 = 7.5 pixels a metre in both directions.
    const double scale = std::min(area.width(), area.height()) / span; // pixels a metre
    const QPointF centre((minX + maxX) / 2, (minY + maxY) / 2);
    // Puts the middle of the extents at the middle of the area. The north part is subtracted
    // because widget coordinates grow downwards.
    const auto toScreen = [&](const QPointF &o) {
        return QPointF(area.center().x() + (o.x() - centre.x()) * scale,
                       area.center().y() - (o.y() - centre.y()) * scale);
    };

    const QPointF origin = toScreen({0, 0});
    p.setPen(QPen(palette().mid().color(), 1));
    p.drawLine(origin - QPointF(6, 0), origin + QPointF(6, 0));
    p.drawLine(origin - QPointF(0, 6), origin + QPointF(0, 6));

    // The list is not empty here, so front() and back() are valid. With a single fix the path has
    // no segment, and the dot drawn after it is what shows the position.
    QPainterPath path(toScreen(m_offsets.front()));
    for (std::size_t i = 1; i < m_offsets.size(); ++i)
        path.lineTo(toScreen(m_offsets[i]));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kTrack, 2));
    p.drawPath(path);
    p.setBrush(kCurrent);
    p.setPen(Qt::NoPen);
    p.drawEllipse(toScreen(m_offsets.back()), 5, 5);
    // Smoothing is for the track and the dot; the level and upright lines of the scale bar are
    // drawn without it to stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);

    p.setPen(palette().text().color());
    p.drawText(QPoint(width() - margin, fm.ascent() + 4), QStringLiteral("N ↑"));
    // Allows a third of the area's width: 400 pixels at 7.5 a metre give about 17.8 m, so the bar
    // stands for 10 m and is 75 pixels long.
    const double barMetres = ScaleBarMetres(area.width() / 3 / scale);
    const int barPixels = int(std::lround(barMetres * scale));
    const int y = height() - fm.height() / 2 - 4;
    p.drawLine(8, y, 8 + barPixels, y);
    p.drawLine(8, y - 4, 8, y);
    p.drawLine(8 + barPixels, y - 4, 8 + barPixels, y);
    p.drawText(QPoint(14 + barPixels, y + fm.ascent() / 2 - 1),
               QString::fromStdString(DistanceText(barMetres)));
}
