// Painting the signal bars, and the same facts as text for screen readers.
#include "app/position/satellitechart.h"

#include <QPainter>

#include <algorithm>

namespace {

// Flattens the state's satellite groups into one list of bars and shows that list twice: as
// painted columns and as a sentence for screen readers. setSky() is the way in; it compares the
// new list with the shared m_bars and, only on a difference, stores it, rewrites the description
// and asks for a repaint. paintEvent() works from m_bars alone and finds the groups again by
// comparing the names of neighbouring bars, so satellites of a group must stay next to each other.
constexpr int kFullScale = 60; // dB-Hz; few receivers report more, and those clip
const QColor kUsed(46, 139, 87);
const QColor kUnused(160, 160, 160);

// Signal 0 gives the bare system name. The painting also uses this text as the group's key, so two
// signals of one system form two groups.
QString groupName(const SatelliteChart::Bar &b) {
    const QString name = QString::fromLatin1(GnssSystemName(b.system));
    return b.signal ? name + QStringLiteral(" (signal %1)").arg(b.signal) : name;
}

// One entry a satellite, joined by semicolons: PRN 5 at 41 dB-Hz in the fix ends in "5: 41 dB-Hz,
// used". A negative strength reads "not tracked" instead of a number.
QString describe(const std::vector<SatelliteChart::Bar> &bars) {
    if (bars.empty())
        return QStringLiteral("No satellites in view");
    QStringList parts;
    for (const SatelliteChart::Bar &b : bars) {
        const QString strength =
            b.snr < 0 ? QStringLiteral("not tracked") : QStringLiteral("%1 dB-Hz").arg(b.snr);
        parts << QStringLiteral("%1 %2: %3, %4")
                     .arg(groupName(b))
                     .arg(b.prn)
                     .arg(strength, b.used ? QStringLiteral("used") : QStringLiteral("not used"));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

SatelliteChart::SatelliteChart(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SatelliteChart"));
    setAccessibleName(QStringLiteral("Satellite signal strengths"));
    setAccessibleDescription(describe(m_bars));
}

// Keeps the order of the groups and of the satellites in them, which the painting relies on to
// find where a group ends.
void SatelliteChart::setSky(const NmeaState &state) {
    std::vector<Bar> bars;
    for (std::size_t g = 0; g < state.groupCount; ++g) {
        const SatelliteGroup &group = state.groups[g];
        for (std::size_t i = 0; i < group.count; ++i) {
            const SatelliteInView &s = group.satellites[i];
            bars.push_back(
                {group.system, group.signal, s.prn, s.snr, IsUsed(state, group.system, s.prn)});
        }
    }
    // The comparison covers every field of a bar, so a satellite that merely enters or leaves the
    // fix also causes a repaint and a new description.
    if (bars == m_bars)
        return;
    m_bars = std::move(bars);
    setAccessibleDescription(describe(m_bars));
    update();
}

void SatelliteChart::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    const int top = line + 4;                   // room for the values above the bars
    const int bottom = height() - 2 * line - 6; // PRNs, then the system names
    if (m_bars.empty()) {
        p.setPen(palette().text().color());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No satellites in view"));
        return;
    }
    // A gap of one bar between groups.
    int columns = int(m_bars.size());
    for (std::size_t i = 1; i < m_bars.size(); ++i)
        columns += groupName(m_bars[i]) != groupName(m_bars[i - 1]) ? 1 : 0;
    // Four pixels stay free on each side. Three and two satellites in two groups make 5 + 1 = 6
    // columns; at a width of 460 a slot is 452 / 6, about 75 pixels, and a bar is 52 of them.
    const double slot = double(width() - 8) / std::max(columns, 1);
    const int barWidth = std::max(2, int(slot * 0.7));

    double x = 4;
    double groupStart = x;
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        const Bar &b = m_bars[i];
        // Brings -1 up to 0 and anything above 60 down to 60, so a bar stays between top and
        // bottom. With 120 pixels between them, 45 dB-Hz gives 120 * 45 / 60 = 90. The number
        // drawn above the bar is the unclamped one.
        const int snr = std::clamp<int>(b.snr, 0, kFullScale);
        const int h = (bottom - top) * snr / kFullScale;
        const QRect bar(int(x), bottom - h, barWidth, h);
        const QColor colour = b.used ? kUsed : kUnused;
        // An untracked satellite gets a flat outline and no number, which tells it from a tracked
        // one at 0 dB-Hz, whose bar has no height but whose "0" is drawn.
        if (b.snr < 0) {
            p.setPen(colour);
            p.drawRect(QRect(int(x), bottom - 2, barWidth - 1, 1));
        } else {
            p.fillRect(bar, colour);
            p.setPen(palette().text().color());
            p.drawText(QRect(int(x) - 4, bottom - h - line - 2, barWidth + 8, line),
                       Qt::AlignHCenter | Qt::AlignBottom, QString::number(b.snr));
        }
        p.setPen(palette().text().color());
        p.drawText(QRect(int(x) - 4, bottom + 2, barWidth + 8, line), Qt::AlignHCenter,
                   QString::number(b.prn));
        x += slot;
        // The test for the last bar comes first, so the next bar is read only when there is one.
        const bool groupEnds = i + 1 == m_bars.size() || groupName(m_bars[i + 1]) != groupName(b);
        if (groupEnds) {
            // x has already moved past the group's last bar, so the name gets the full width of
            // the group's slots. The extra slot added afterwards is the gap counted in columns.
            p.drawText(QRect(int(groupStart), bottom + line + 4, int(x - groupStart), line),
                       Qt::AlignLeft, groupName(b));
            x += slot;
            groupStart = x;
        }
    }
    // Legend, top right.
    const QString used = QStringLiteral("used");
    const QString unused = QStringLiteral("not used");
    // Works back from the right edge: the two texts, three line heights for the squares and
    // spaces, and 8 pixels of margin.
    const int lx = width() - fm.horizontalAdvance(used + unused) - 3 * line - 8;
    p.fillRect(QRect(lx, 2, line / 2, line / 2 + 2), kUsed);
    p.drawText(QPoint(lx + line, 2 + fm.ascent()), used);
    const int ux = lx + line + fm.horizontalAdvance(used) + line;
    p.fillRect(QRect(ux, 2, line / 2, line / 2 + 2), kUnused);
    p.drawText(QPoint(ux + line, 2 + fm.ascent()), unused);
}
