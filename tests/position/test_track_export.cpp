// "Export track...": GPX that gpsbabel reads back point for point, and Save's error boxes.
#include "app/kit/errorbox.h"
#include "app/kit/savedialog.h"
#include "app/position/positionview.h"
#include "core/sentence.h"
#include "gpsbabel.h"
#include "simulatedfeed.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture drives PositionView as a user would: a test feeds receiver sentences, queues a path
// and clicks the export button, then looks at the file or at the recorded messages. The file
// chooser and the error box are hooks set outside the view, so SetUp swaps both for lambdas that
// record into offered and errors and never open a window.
class TrackExportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetErrorPresenter([this](const QString &message) { errors << message; });
        SaveDialog::setChooser([this](const SaveDialog &d) -> std::optional<QString> {
            offered << d.fileName();
            // An empty queue plays the user pressing Cancel, so a click with no queued path
            // exports nothing.
            if (answers.empty())
                return std::nullopt;
            const QString a = answers.front();
            answers.pop_front();
            return a;
        });
        view = std::make_unique<PositionView>(feed);
    }
    void TearDown() override {
        view.reset();
        // Both hooks captured this fixture, so they are cleared before it is destroyed; left in
        // place, a later call would write into dead members.
        SetErrorPresenter({});
        SaveDialog::setChooser({});
    }

    void exportTo(const QString &path) {
        // The path has to be queued before the click, because the chooser runs while the click is
        // being handled and would otherwise see an empty queue.
        answers.push_back(path);
        QTest::mouseClick(view->ExportTrack, Qt::LeftButton);
    }

    QTemporaryDir dir;
    // Declared before view so that it is destroyed after it, should TearDown not have reset the
    // view already.
    PositionFeed feed;
    std::unique_ptr<PositionView> view;
    QStringList errors;
    QStringList offered;
    std::deque<QString> answers;
};

TEST_F(TrackExportTest, GpsbabelReadsEveryFixBack) {
    if (!GpsbabelInstalled())
        GTEST_SKIP() << "gpsbabel is not installed (scripts/deps.sh installs it)";
    const SimulatedRounds sent = SimulateRounds(30, 51.477928, -0.001545); // over Greenwich
    feed.feed(sent.bytes);
    // The name has no extension on purpose: the export is expected to add ".gpx", so the file to
    // look for is walk.gpx.
    const QString path = dir.filePath(QStringLiteral("walk"));
    exportTo(path);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(offered, QStringList{QStringLiteral("track.gpx")});
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".gpx")));

    const BabelTrack read = ReadGpxTrack((path + QStringLiteral(".gpx")).toStdString());
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.points.size(), sent.fixes.size());
    for (std::size_t i = 0; i < sent.fixes.size(); ++i) {
        // A tolerance of 1e-6 degrees is about 11 cm of latitude, enough to absorb decimal
        // rounding on the way through the file.
        EXPECT_NEAR(read.points[i].latitude, sent.fixes[i].latitude, 1e-6) << i;
        EXPECT_NEAR(read.points[i].longitude, sent.fixes[i].longitude, 1e-6) << i;
        EXPECT_EQ(read.points[i].satellites, "8");
    }
    EXPECT_EQ(read.points.front().date, "2024/05/01");
    EXPECT_EQ(read.points.front().time, "12:00:00");
    // Thirty fixes one second apart end 29 seconds after the first, hence 12:00:29.
    EXPECT_EQ(read.points.back().time, "12:00:29");
}

TEST_F(TrackExportTest, GpsbabelReadsALeapSecondInOrderAndNoTimeForADayThatIsNot) {
    if (!GpsbabelInstalled())
        GTEST_SKIP() << "gpsbabel is not installed (scripts/deps.sh installs it)";
    // Nine characters of time, a comma, then the date as ddmmyy. The loop below splits by
    // position: substr(0, 9) gives "235959.50" and substr(10) gives "311216".
    for (const char *timeAndDate : {"235959.50,311216", "235960.00,311216", "235960.50,311216",
                                    "000000.00,010117", "000001.00,310217"}) {
        const std::string t = timeAndDate;
        feed.feed(FreeSentence("GPRMC," + t.substr(0, 9) + ",A,5128.6757,N,00000.0927,W,0.0,0.0," +
                               t.substr(10) + ",,,A") +
                  "\r\n");
    }
    const QString path = dir.filePath(QStringLiteral("leap.gpx"));
    exportTo(path);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const BabelTrack read = ReadGpxTrack(path.toStdString());
    ASSERT_TRUE(read.ok) << read.error;
    std::vector<std::string> times;
    for (const BabelPoint &p : read.points)
        times.push_back(p.date + " " + p.time);
    // Both fixes inside second 60 are held at 23:59:59.999, so times never run backwards before
    // midnight. 31 February 2017 is no real day: its point stays in the track without date or
    // time, and joining two empty strings leaves " ".
    EXPECT_EQ(times,
              (std::vector<std::string>{"2016/12/31 23:59:59.500", "2016/12/31 23:59:59.999",
                                        "2016/12/31 23:59:59.999", "2017/01/01 00:00:00", " "}));
}

TEST_F(TrackExportTest, AFileThatCannotBeCreatedGetsSavesErrorBoxes) {
    feed.feed(SimulateRounds(2).bytes);
    const QString missing = dir.filePath(QStringLiteral("missing/a.gpx"));
    exportTo(missing);
    // A directory takes the name of the file, so creation fails for another reason than the
    // missing parent folder above, and the message must carry that reason.
    const QString folder = dir.filePath(QStringLiteral("folder.gpx"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.gpx")));
    exportTo(folder);
    EXPECT_EQ(
        errors,
        (QStringList{
            QStringLiteral("Cannot create file \"%1\". No such file or directory.").arg(missing),
            QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(folder)}));

    answers.clear();
    QTest::mouseClick(view->ExportTrack, Qt::LeftButton); // cancelled: nothing written
    // The count is still the two errors from above, so cancelling is silent. QDir::Files leaves
    // out the directory folder.gpx, which is why the listing can be empty.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
