// The simulated tracker's reports through the real port and main window into the position
// view, and its GPX export read back by gpsbabel: all as the simulator sent them.
#include "app/kit/errorbox.h"
#include "app/kit/regg.h"
#include "app/kit/savedialog.h"
#include "app/mainwindow/kestrum.h"
#include "app/mainwindow/tcombobox.h"
#include "app/position/positionview.h"
#include "app/position/satellitechart.h"
#include "app/position/trackplot.h"
#include "gpsbabel.h"
#include "reports.h"
#include "trackersim.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kStartLat = 51.477928; // over Greenwich, both hemispheres of longitude
constexpr double kStartLon = -0.001545;

struct Degrees {
    double lat;
    double lon;
};

// Where the simulator's track goes, round by round.
std::vector<Degrees> simulatedTrack(int rounds) {
    // EXPECT_TRUE rather than ASSERT_TRUE, which cannot be used in a function that returns a
    // value.
    Track t;
    EXPECT_TRUE(TrackFromDegrees(kStartLat, kStartLon, t));
    std::vector<Degrees> path;
    // The position is stored before Advance runs, so path[0] is the start itself and path[i] the
    // place after i steps.
    for (int i = 0; i < rounds; ++i, t = Advance(t))
        path.push_back({double(t.lat) / kUnitsPerDegree, double(t.lon) / kUnitsPerDegree});
    return path;
}

// The tolerance holds for each axis on its own: 51.4779285 still matches 51.477928, 51.477930 does
// not.
bool near(const Degrees &a, double lat, double lon) {
    return std::fabs(a.lat - lat) <= 1e-6 && std::fabs(a.lon - lon) <= 1e-6;
}

// Reads the number before the degree sign and takes its sign from the last letter: a text that
// starts with 0.001545° and ends in W gives -0.001545.
double degreesOf(const QLabel *label) {
    const QString text = label->text();
    const double v = text.section(QChar(0xB0), 0, 0).toDouble();
    return text.endsWith(QLatin1Char('S')) || text.endsWith(QLatin1Char('W')) ? -v : v;
}

// Finds the view among the application's top-level windows; null when none is open. The caller
// does not own it.
PositionView *positionView() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *view = qobject_cast<PositionView *>(w))
            return view;
    return nullptr;
}

TEST(PositionSim, TheViewAndItsExportShowWhatTheSimulatorSent) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // QSettings applies a path only to objects created afterwards, so this comes before the first
    // setting is written and before the window exists.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       folder.filePath(QStringLiteral("settings")));
    WriteSetting("COM", "-1");
    QStringList errors;
    SetErrorPresenter([&errors](const QString &message) { errors << message; });
    const QString gpx = folder.filePath(QStringLiteral("sim.gpx"));
    SaveDialog::setChooser([&gpx](const SaveDialog &) { return gpx; });

    // std::to_string keeps six decimals, just as many as the start constants have. A seventh would
    // be lost here, and simulatedTrack would then start elsewhere than the simulator.
    TrackerSim sim(folder.path().toStdString(),
                   {"--period", "100", "--position",
                    std::to_string(kStartLat) + "," + std::to_string(kStartLon)});
    ASSERT_FALSE(sim.slavePath().empty()) << sim.log();
    auto main = std::make_unique<TForm1>();
    main->show();
    errors.clear(); // start-up's failed open of the stored "-1"
    // The simulator's port is appended, so the last index selects it.
    main->SelCOM->addItem(QString::fromStdString(sim.slavePath()));
    main->SelCOM->setCurrentIndex(main->SelCOM->count() - 1);
    QTest::mouseClick(main->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(main->BitBtn1->text(), QStringLiteral("Close")) << errors.join('\n').toStdString();

    main->ShowPositionView();
    PositionView *view = positionView();
    ASSERT_NE(view, nullptr);
    // qWaitFor keeps the event loop running, so received data is still handled during the wait of
    // up to 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Track->offsets().size() >= 20; }, 20000))
        << sim.log();
    // The same button closes the port. Track, labels and export are compared below, so no new
    // report may arrive between them.
    QTest::mouseClick(main->BitBtn1, Qt::LeftButton); // the line goes quiet
    view->refresh();

    EXPECT_TRUE(
        view->StatusLine->text().startsWith(QStringLiteral("3D fix, 8 of 14 satellites used")))
        << view->StatusLine->text().toStdString();
    EXPECT_TRUE(view->StatusLine->text().endsWith(QStringLiteral(" 0 checksum errors")));
    const std::vector<SkySatellite> gps = GpsSky(0);
    const auto &bars = view->Satellites->bars();
    // Fatal on a mismatch, because the loop indexes bars by the GPS list, which comes first in
    // them.
    ASSERT_EQ(bars.size(), gps.size() + GlonassSky(0).size());
    for (std::size_t i = 0; i < gps.size(); ++i) {
        EXPECT_EQ(bars[i].prn, gps[i].prn);
        EXPECT_EQ(bars[i].used, gps[i].used);
        // Each second's strengths wander by two at most from the satellite's own.
        if (gps[i].snr != 0) {
            // Both values may be off by two in opposite directions: with an own strength of 40, 38
            // in round 0 against 42 on show differ by 4.
            EXPECT_LE(std::abs(bars[i].snr - gps[i].snr), 4) << gps[i].prn;
        } else {
            // A strength of 0 in the simulator's sky appears as -1 in the bars.
            EXPECT_EQ(bars[i].snr, -1) << gps[i].prn;
        }
    }

    QTest::mouseClick(view->ExportTrack, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    if (!GpsbabelInstalled())
        GTEST_SKIP() << "gpsbabel is not installed (scripts/deps.sh installs it)";
    const BabelTrack read = ReadGpxTrack(gpx.toStdString());
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.points.size(), view->Track->offsets().size());

    // A run of the simulator's rounds, none left out, the first perhaps lost to the open.
    const std::vector<Degrees> path = simulatedTrack(int(read.points.size()) + 100);
    // Without a match, first ends at path.size(), at least 100, and the assertion fails. Otherwise
    // first is at most 99, and with n points the highest index used is n + 98, inside the n + 100
    // entries of path.
    std::size_t first = 0;
    while (first < path.size() &&
           !near(path[first], read.points[0].latitude, read.points[0].longitude))
        ++first;
    ASSERT_LT(first, 100u) << read.points[0].latitude << "," << read.points[0].longitude;
    for (std::size_t i = 0; i < read.points.size(); ++i)
        EXPECT_TRUE(near(path[first + i], read.points[i].latitude, read.points[i].longitude))
            << i << ": " << read.points[i].latitude << "," << read.points[i].longitude;
    // The view shows the last of them.
    EXPECT_NEAR(degreesOf(view->LatitudeValue), read.points.back().latitude, 1e-6);
    EXPECT_NEAR(degreesOf(view->LongitudeValue), read.points.back().longitude, 1e-6);

    main.reset();
    // Both callbacks refer to locals of this test, so they are replaced before those go, but after
    // the window that may still call them.
    SetErrorPresenter({});
    SaveDialog::setChooser({});
}

} // namespace
