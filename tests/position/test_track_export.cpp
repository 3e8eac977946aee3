// "Export track...": GPX that gpsbabel reads back point for point, and Save's error boxes.
#include "errorbox.h"
#include "positionview.h"
#include "savedialog.h"
#include "simulatedfeed.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

class TrackExportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetErrorPresenter([this](const QString &message) { errors << message; });
        SaveDialog::setChooser([this](const SaveDialog &d) -> std::optional<QString> {
            offered << d.fileName();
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
        SetErrorPresenter({});
        SaveDialog::setChooser({});
    }

    void exportTo(const QString &path) {
        answers.push_back(path);
        QTest::mouseClick(view->ExportTrack, Qt::LeftButton);
    }

    QTemporaryDir dir;
    PositionFeed feed;
    std::unique_ptr<PositionView> view;
    QStringList errors;
    QStringList offered;
    std::deque<QString> answers;
};

// gpsbabel's tracks (-t) as unicsv: a header line, then "No,Latitude,Longitude,..." a point.
QList<QStringList> readWithGpsbabel(const QString &gpx) {
    QProcess babel;
    babel.start(QStringLiteral("gpsbabel"),
                {QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("gpx"),
                 QStringLiteral("-f"), gpx, QStringLiteral("-o"), QStringLiteral("unicsv"),
                 QStringLiteral("-F"), QStringLiteral("-")});
    EXPECT_TRUE(babel.waitForFinished(20000));
    EXPECT_EQ(babel.exitCode(), 0) << babel.readAllStandardError().toStdString();
    QList<QStringList> rows;
    for (const QByteArray &line : babel.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            rows << QString::fromUtf8(line.trimmed()).split(QLatin1Char(','));
    return rows;
}

TEST_F(TrackExportTest, GpsbabelReadsEveryFixBack) {
    if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty())
        GTEST_SKIP() << "gpsbabel is not installed (scripts/deps.sh installs it)";
    const SimulatedRounds sent = SimulateRounds(30, 51.477928, -0.001545); // over Greenwich
    feed.feed(sent.bytes);
    const QString path = dir.filePath(QStringLiteral("walk"));
    exportTo(path);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(offered, QStringList{QStringLiteral("track.gpx")});
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".gpx")));

    const QList<QStringList> rows = readWithGpsbabel(path + QStringLiteral(".gpx"));
    ASSERT_EQ(rows.size(), qsizetype(sent.fixes.size() + 1));
    const QStringList header = rows[0];
    const qsizetype lat = header.indexOf(QStringLiteral("Latitude"));
    const qsizetype lon = header.indexOf(QStringLiteral("Longitude"));
    const qsizetype sats = header.indexOf(QStringLiteral("Satellites"));
    const qsizetype date = header.indexOf(QStringLiteral("Date"));
    const qsizetype time = header.indexOf(QStringLiteral("Time"));
    ASSERT_GE(lat, 0);
    ASSERT_GE(lon, 0);
    ASSERT_GE(sats, 0);
    ASSERT_GE(date, 0);
    ASSERT_GE(time, 0);
    for (std::size_t i = 0; i < sent.fixes.size(); ++i) {
        const QStringList &row = rows[qsizetype(i) + 1];
        EXPECT_NEAR(row[lat].toDouble(), sent.fixes[i].latitude, 1e-6) << i;
        EXPECT_NEAR(row[lon].toDouble(), sent.fixes[i].longitude, 1e-6) << i;
        EXPECT_EQ(row[sats], QStringLiteral("8"));
    }
    EXPECT_EQ(rows[1][date], QStringLiteral("2024/05/01"));
    EXPECT_EQ(rows[1][time], QStringLiteral("12:00:00"));
    EXPECT_EQ(rows.back()[time], QStringLiteral("12:00:29"));
}

TEST_F(TrackExportTest, AFileThatCannotBeCreatedGetsSavesErrorBoxes) {
    feed.feed(SimulateRounds(2).bytes);
    const QString missing = dir.filePath(QStringLiteral("missing/a.gpx"));
    exportTo(missing);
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
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
