// The position view on the simulated tracker's reports: values, satellites, track, redraw.
#include "app/position/positionview.h"
#include "app/position/satellitechart.h"
#include "app/position/trackplot.h"
#include "core/sentence.h"
#include "simulatedfeed.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// "22.535390° N" back to signed degrees.
double degreesOf(const QLabel *label) {
    // The number is what stands before the degree sign, and the last letter gives the sign:
    // "33.865143° S" becomes -33.865143. Text without a number, such as the dash of an empty view,
    // reads as 0.
    const QString text = label->text();
    const double v = text.section(QChar(0xB0), 0, 0).toDouble();
    return text.endsWith(QLatin1Char('S')) || text.endsWith(QLatin1Char('W')) ? -v : v;
}

// Each test calls open() itself, so it can feed reports before the view exists as well as after.
class PositionViewTest : public testing::Test {
protected:
    void open() {
        view = std::make_unique<PositionView>(feed);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Declared before the view, which is built on it, so that the view is destroyed first.
    PositionFeed feed;
    std::unique_ptr<PositionView> view;
};

TEST_F(PositionViewTest, ShowsWhatTheSimulatedTrackerSent) {
    // A southern start makes the latitude negative, so the S and its sign are tested along with
    // the digits.
    const SimulatedRounds sent = SimulateRounds(20, -33.865143, 151.2099);
    // In the port's chunk sizes, cut anywhere.
    for (std::size_t at = 0; at < sent.bytes.size(); at += 700)
        feed.feed(std::string_view(sent.bytes).substr(at, 700));
    open();

    // The labels show six decimals, so 1e-6 allows for the rounding and no more.
    EXPECT_NEAR(degreesOf(view->LatitudeValue), sent.fixes.back().latitude, 1e-6);
    EXPECT_NEAR(degreesOf(view->LongitudeValue), sent.fixes.back().longitude, 1e-6);
    EXPECT_EQ(view->AltitudeValue->text(), QStringLiteral("35.0 m"));
    // 4.0 knots times 1.852 is 7.408 km/h, shown as 7.4.
    EXPECT_EQ(view->SpeedValue->text(), QStringLiteral("7.4 km/h (4.0 kn)"));
    EXPECT_EQ(view->CourseValue->text(), QStringLiteral("54.0°"));
    EXPECT_EQ(view->HdopValue->text(), QStringLiteral("0.90"));
    EXPECT_EQ(view->PdopValue->text(), QStringLiteral("1.60"));
    // The first round is sent at 12:00:00 and the rounds are a second apart, so the twentieth
    // carries 12:00:19.
    EXPECT_EQ(view->UtcValue->text(), QStringLiteral("2024-05-01 12:00:19.00 UTC"));
    // Only the start and the end of the line are compared, which leaves out the time of the last
    // sentence between them.
    EXPECT_TRUE(view->StatusLine->text().startsWith(
        QStringLiteral("3D fix, 8 of 14 satellites used, last sentence ")))
        << view->StatusLine->text().toStdString();
    EXPECT_TRUE(view->StatusLine->text().endsWith(QStringLiteral("0 checksum errors")));

    const auto &bars = view->Satellites->bars();
    ASSERT_EQ(bars.size(), sent.gps.size() + sent.glonass.size());
    // The bars follow the order of the sky lists, GPS first and then GLONASS, so an index past the
    // GPS count is turned into a GLONASS one.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const bool gps = i < sent.gps.size();
        const SkySatellite &s = gps ? sent.gps[i] : sent.glonass[i - sent.gps.size()];
        EXPECT_EQ(bars[i].system, gps ? GnssSystem::Gps : GnssSystem::Glonass);
        EXPECT_EQ(bars[i].prn, s.prn);
        // The simulator's 0 means no signal is tracked; the chart keeps that apart from a real
        // strength as -1.
        EXPECT_EQ(bars[i].snr, s.snr == 0 ? -1 : s.snr);
        EXPECT_EQ(bars[i].used, s.used) << s.prn;
    }
    EXPECT_TRUE(view->Satellites->accessibleDescription().startsWith(
        QStringLiteral("GPS 2: %1 dB-Hz, used; GPS 5:").arg(sent.gps[0].snr)));

    // Offsets are metres from the first fix, x to the east and y to the north. Twenty fixes are 19
    // steps apart, so the last lies about 35.2 m north and 43.9 m east.
    const auto &track = view->Track->offsets();
    ASSERT_EQ(track.size(), sent.fixes.size());
    EXPECT_EQ(track.front(), QPointF(0, 0));
    // The simulator goes 0.01' north (1.853 m) and 0.015' east (2.308 m here) a round.
    EXPECT_NEAR(track.back().y(), 19 * 1.8533, 0.05);
    EXPECT_NEAR(track.back().x(), 19 * 2.3083, 0.05);
    EXPECT_TRUE(view->Track->accessibleDescription().startsWith(QStringLiteral("20 fixes")));
}

TEST_F(PositionViewTest, RedrawsOnlyWhileShownAndOpensOnTheCurrentState) {
    open();
    EXPECT_EQ(view->LatitudeValue->text(), QStringLiteral("—"));
    EXPECT_TRUE(view->StatusLine->text().contains(QStringLiteral("no sentence yet")));
    auto *timer = view->findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // Four redraws a second, with a millisecond's leeway for rounding the interval.
    EXPECT_LE(timer->interval(), 1000 / 4 + 1);
    EXPECT_GE(timer->interval(), 1000 / 4);

    view->hide();
    EXPECT_FALSE(timer->isActive());
    feed.feed(SimulateRounds(1).bytes); // arrives while closed
    // The feed already has the fix, but a hidden view leaves its labels alone, so the dash stays.
    EXPECT_EQ(view->LatitudeValue->text(), QStringLiteral("—"));
    view->show();
    // No event loop runs between show() and this line, so showing the view must itself bring it up
    // to date; the timer's first tick would come too late.
    EXPECT_EQ(view->LatitudeValue->text(), QStringLiteral("22.535390° N"));
    EXPECT_TRUE(timer->isActive());
}

int usedBars(const SatelliteChart *chart) {
    int n = 0;
    for (const SatelliteChart::Bar &b : chart->bars())
        n += b.used ? 1 : 0;
    return n;
}

TEST_F(PositionViewTest, ALostFixMarksNoSatelliteUsedOpenOrReopened) {
    // A multi-system receiver losing its fix: its empty GSA names no system.
    const std::string lost = FreeSentence("GNRMC,120100.00,V,,,,,,,010524,,,N") + "\r\n" +
                             FreeSentence("GNGGA,120100.00,,,,,0,00,99.99,,M,,M,,") + "\r\n" +
                             FreeSentence("GNGSA,A,1,,,,,,,,,,,,,99.99,99.99,99.99") + "\r\n";
    // Calls refresh() directly instead of waiting for the timer. The lost reports contain no GSV
    // sentence, so the 14 satellites stay in view and only their used marks must go.
    const auto expectNoneUsed = [this] {
        view->refresh();
        EXPECT_TRUE(
            view->StatusLine->text().startsWith(QStringLiteral("no fix, 0 of 14 satellites used")))
            << view->StatusLine->text().toStdString();
        EXPECT_EQ(usedBars(view->Satellites), 0);
        // The leading comma matters: an unused satellite reads ", not used", which this search
        // does not match.
        EXPECT_FALSE(view->Satellites->accessibleDescription().contains(QStringLiteral(", used")))
            << view->Satellites->accessibleDescription().toStdString();
    };
    feed.feed(SimulateRounds(2).bytes);
    open();
    ASSERT_EQ(usedBars(view->Satellites), 8);
    feed.feed(lost);
    expectNoneUsed();

    view->hide();
    // Arrives while the view is hidden, so the eight marks below can only come from the state it
    // picks up when shown again.
    feed.feed(SimulateRounds(2).bytes);
    view->show();
    EXPECT_EQ(usedBars(view->Satellites), 8); // the fix is back
    view->hide();
    feed.feed(lost);
    view->show();
    expectNoneUsed();
}

// A widget without an accessible interface gives a text that matches no expectation, so the test
// fails with a readable message instead of dereferencing null.
QString accessible(QWidget *widget, QAccessible::Text text) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(text) : QStringLiteral("<no interface>");
}

TEST_F(PositionViewTest, AScreenReaderHearsEveryValueAndWhatItIs) {
    feed.feed(SimulateRounds(3).bytes);
    open();
    // A value label's name is the value itself, and its description says which value it is, so
    // both are heard.
    EXPECT_EQ(accessible(view->LatitudeValue, QAccessible::Name), view->LatitudeValue->text());
    EXPECT_EQ(accessible(view->LatitudeValue, QAccessible::Description), "Latitude");
    EXPECT_EQ(accessible(view->StatusLine, QAccessible::Name), view->StatusLine->text());
    EXPECT_EQ(accessible(view->Satellites, QAccessible::Name), "Satellite signal strengths");
    EXPECT_TRUE(accessible(view->Satellites, QAccessible::Description)
                    .contains(QStringLiteral("GLONASS 82: not tracked, not used")));
    EXPECT_EQ(accessible(view->Track, QAccessible::Name), "Track");
    // Three fixes are two steps: about 3.7 m north, rounded to 4, and at this latitude about 5.1 m
    // east, rounded to 5.
    EXPECT_EQ(accessible(view->Track, QAccessible::Description),
              "3 fixes; the latest 5 m east and 4 m north of the first fix");
    EXPECT_EQ(accessible(view->ExportTrack, QAccessible::Name), "Export track...");
}

TEST(PositionFeedTiming, SentencesPerSecondAndTheLastSentence) {
    using namespace std::chrono;
    PositionFeed feed;
    // Times are passed in explicitly from an arbitrary origin, so the test needs no waiting.
    const PositionFeed::Clock::time_point t0{seconds(100)};
    EXPECT_FALSE(feed.lastSentence());
    feed.feed("$GPZDA,1*00\r\n", t0); // a checksum error: no sentence
    EXPECT_FALSE(feed.lastSentence());
    // The failed checksum still counts as a change, because the view shows the number of errors.
    EXPECT_EQ(feed.generation(), 1u);
    const std::string round = SimulateRounds(1).bytes; // 8 sentences
    feed.feed(round, t0);
    feed.feed(round, t0 + milliseconds(1000));
    feed.feed(round, t0 + milliseconds(2000));
    EXPECT_EQ(feed.sentencesPerSecond(t0 + milliseconds(2500)), 8u);
    EXPECT_EQ(feed.lastSentence(), t0 + milliseconds(2000));
    // 2.1 seconds after the last burst the rate must have dropped to zero, while half a second
    // after it, above, it still held.
    EXPECT_EQ(feed.sentencesPerSecond(t0 + milliseconds(4100)), 0u); // the line went quiet
    const std::uint64_t g = feed.generation();
    feed.feed("\x01\x02 no sentence here", t0 + seconds(5));
    EXPECT_EQ(feed.generation(), g); // nothing for a view to redraw
}

// Sampled every 10 ms from the first chunk to a second after the last: the figure never moves.
void expectSteady(const std::vector<std::pair<int, std::string>> &chunks, std::uint64_t rate,
                  int from) {
    using namespace std::chrono;
    PositionFeed feed;
    PositionFeed::Clock::time_point at{seconds(100)};
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        // The first member of a pair is the wait in milliseconds since the previous chunk, not a
        // time of its own.
        at += milliseconds(chunks[i].first);
        feed.feed(chunks[i].second, at);
        const auto next =
            i + 1 < chunks.size() ? at + milliseconds(chunks[i + 1].first) : at + seconds(1);
        // Chunks before from are still fed, as they build up the rate, but are not checked.
        if (int(i) < from)
            continue;
        for (auto t = at; t < next; t += milliseconds(10))
            ASSERT_EQ(feed.sentencesPerSecond(t), rate)
                << "chunk " << i << ", " << duration_cast<milliseconds>(t - at).count()
                << " ms after it";
    }
}

TEST(PositionFeedTiming, SentencesPerSecondIsSteadyForASteadyReceiver) {
    // A 1 Hz receiver's bursts, a little early or late as an adapter hands them over.
    const std::string round = SimulateRounds(1).bytes; // 8 sentences
    std::vector<std::pair<int, std::string>> bursts;
    // The uneven periods catch a plain count over the last second: in the 1040 ms pause it would
    // fall to 0, and on the burst after 960 ms it would jump to 16.
    for (int period : {0, 1000, 980, 1020, 1040, 960, 1003, 997, 1000})
        bursts.emplace_back(period, round);
    expectSteady(bursts, 8, 0);

    // A sentence every 20 ms, or one every 100 ms: once a second has passed, its rate.
    const std::string vtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n";
    // The checks start at chunk 1000 / spacing, a full second after the first: chunk 50 at 20 ms,
    // chunk 10 at 100 ms.
    for (const auto &[spacing, rate] : {std::pair{20, 50u}, std::pair{100, 10u}}) {
        SCOPED_TRACE(spacing);
        expectSteady(std::vector<std::pair<int, std::string>>(200, {spacing, vtg}), rate,
                     1000 / spacing);
    }
}

// The bar is the largest such length that fits the given one: 19 m gives 10, since 20 would be too
// long. Zero gives zero.
TEST(TrackPlotScale, ScaleBarIsOneTwoOrFiveTimesAPowerOfTen) {
    EXPECT_EQ(ScaleBarMetres(7.3), 5.0);
    EXPECT_EQ(ScaleBarMetres(19), 10.0);
    EXPECT_EQ(ScaleBarMetres(250), 200.0);
    EXPECT_EQ(ScaleBarMetres(0.6), 0.5);
    EXPECT_EQ(ScaleBarMetres(0), 0.0);
}

} // namespace
