// Replaying a capture into a receiver: the recorded chunks, their times, a line speed, full
// speed, pause, resume and stop, and a timing file that is missing or does not match.
#include "app/replay/replaywindow.h"
#include "core/rawtiming.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Arrival {
    std::string bytes;
    qint64 atMs;
};

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        clock.start();
    }
    [[nodiscard]] std::unique_ptr<ReplayWindow> window() {
        return std::make_unique<ReplayWindow>(
            ReplayTarget{[this] { return portOpen; },
                         [this](const std::vector<std::string_view> &chunks) {
                             ++batches;
                             for (std::string_view c : chunks)
                                 arrivals.push_back({std::string(c), clock.elapsed()});
                         }},
            [this](const QString &m) { notices << m; });
    }
    QString write(const QString &name, const std::string &bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // The file is closed as the function returns, so the bytes are on disk before a window
        // reads them.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    // A capture of the chunks, each at its ms after the first, with its timing file.
    QString capture(const std::vector<std::pair<std::string, std::int64_t>> &chunks) {
        std::string bytes, timing(kTimingHeader);
        for (const auto &[chunk, ms] : chunks) {
            // The offset is the size before the chunk is added, so this line must come before the
            // append. Chunks of 8, 2 and 10 bytes get the offsets 0, 8 and 10.
            timing += TimingLine({1'798'255'568'000 + ms, bytes.size(), chunk.size()});
            bytes += chunk;
        }
        write(QStringLiteral("c.raw.timing"), timing);
        return write(QStringLiteral("c.raw"), bytes);
    }
    void choose(ReplayWindow &w, const QString &path) {
        w.m_path->setText(path);
        // Looks for the timing file at once, so the labels and buttons can be checked on the next
        // line.
        w.checkTiming(true);
    }
    [[nodiscard]] std::string all() const {
        std::string bytes;
        for (const Arrival &a : arrivals)
            bytes += a.bytes;
        return bytes;
    }
    [[nodiscard]] std::unique_ptr<ReplayWindow>
    replayOf(const std::vector<std::pair<std::string, std::int64_t>> &chunks) {
        auto w = window();
        choose(*w, capture(chunks));
        return w;
    }
    bool waitForEnd(ReplayWindow &w) {
        // The stop button is enabled only while a replay goes on, paused or not. The limit of 20
        // seconds keeps a hung replay from blocking the run.
        return QTest::qWaitFor([&] { return !w.m_stop->isEnabled(); }, 20000);
    }

    QTemporaryDir dir;
    QElapsedTimer clock;
    bool portOpen = false;
    int batches = 0;
    QStringList notices;
    std::vector<Arrival> arrivals;
};

TEST_F(ReplayTest, AsRecordedKeepsEachChunkAndItsTimeFromTheFirst) {
    // The first two chunks share one time and must still arrive as two. The sizes 8 + 2 + 10 + 1
    // make the 21 bytes of the final status.
    auto w = replayOf({{"$GPGGA,1", 0}, {"\r\n", 0}, {"$GPRMC,2\r\n", 300}, {"x", 600}});
    EXPECT_TRUE(w->m_asRecorded->isEnabled());
    EXPECT_TRUE(w->m_asRecorded->isChecked());
    EXPECT_TRUE(w->m_timingState->text().startsWith(QStringLiteral("4 chunks over 00:00.600")))
        << w->m_timingState->text().toStdString();
    // Taken before the click, so the replay cannot have begun earlier and the lower bounds below
    // hold on a slow machine too.
    const qint64 start = clock.elapsed();
    w->m_start->click();
    ASSERT_TRUE(waitForEnd(*w));
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_EQ(arrivals[0].bytes, "$GPGGA,1");
    EXPECT_EQ(arrivals[1].bytes, "\r\n");
    EXPECT_EQ(arrivals[2].bytes, "$GPRMC,2\r\n");
    // Never early; how late depends on the machine.
    EXPECT_GE(arrivals[2].atMs - start, 300);
    EXPECT_GE(arrivals[3].atMs - start, 600);
    EXPECT_EQ(w->m_status->text(), QStringLiteral("Replayed 21 of 21 bytes."));
    // The bar counts in thousandths, so this is its full length.
    EXPECT_EQ(w->m_progress->value(), 1000);
}

TEST_F(ReplayTest, AtALineSpeedAndAtFullSpeed) {
    // At ten bits a byte, 57600 bit/s carries 5760 bytes a second. The 576 bytes take 100 ms, and
    // 30 ms hold 172.8, cut to 172 whole bytes.
    const std::string bytes(576, 'A');
    auto w = window();
    choose(*w, write(QStringLiteral("plain.raw"), bytes));
    // Without a timing file there are no recorded times to follow, so that choice is barred.
    EXPECT_FALSE(w->m_asRecorded->isEnabled());
    EXPECT_TRUE(w->m_timingState->text().startsWith(QStringLiteral("No timing file")));
    w->m_speed->setCurrentText(QStringLiteral("57600"));
    const qint64 start = clock.elapsed();
    w->m_start->click();
    ASSERT_TRUE(waitForEnd(*w));
    EXPECT_EQ(all(), bytes);
    EXPECT_EQ(arrivals.front().bytes.size(), 172u); // 30 ms of the line
    EXPECT_GE(arrivals.back().atMs - start, 100);   // 576 bytes at 57600 bit/s

    // Both are emptied so that the second replay is compared and counted by itself.
    arrivals.clear();
    batches = 0;
    const std::string big(1 << 20, 'B');
    choose(*w, write(QStringLiteral("big.raw"), big));
    w->m_fast->setChecked(true);
    w->m_start->click();
    ASSERT_TRUE(waitForEnd(*w));
    EXPECT_EQ(all(), big);
    // 1048576 bytes in 512 chunks are 2048 bytes each.
    EXPECT_EQ(arrivals.size(), 512u); // the port's largest chunks
    EXPECT_LT(batches, 512);          // and several to a batch
}

TEST_F(ReplayTest, PauseHoldsTheTimeAndResumeGoesOnStopEnds) {
    auto w = replayOf({{"first", 0}, {"second", 400}, {"third", 800}});
    w->m_start->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrivals.empty(); }));
    w->m_pause->click();
    EXPECT_EQ(w->m_pause->text(), QStringLiteral("Resume"));
    // Longer than the 400 ms at which the second chunk was due, so it would have come if the clock
    // had run on.
    QTest::qWait(700);
    EXPECT_EQ(arrivals.size(), 1u);
    const qint64 resumed = clock.elapsed();
    w->m_pause->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrivals.size() == 2; }));
    // The second chunk belongs to the time after the resume, not to the pause.
    EXPECT_GE(arrivals[1].atMs - resumed, 0);
    w->m_stop->click();
    // The words first and second are 5 + 6 = 11 bytes; third would add the last 5.
    EXPECT_EQ(w->m_status->text(), QStringLiteral("Stopped 11 of 16 bytes."));
    // The third chunk was due 400 ms after the second, so this wait would show it if the stop had
    // not held.
    QTest::qWait(600);
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_TRUE(w->m_start->isEnabled());
}

TEST_F(ReplayTest, AMismatchedTimingFileIsSaidAndNotUsed) {
    auto w = window();
    const QString path = write(QStringLiteral("m.raw"), "12345");
    // The line covers 4 bytes from offset 0, one fewer than the capture holds. A partly fitting
    // timing is not used in part: the choice falls back to a line speed.
    write(QStringLiteral("m.raw.timing"), "2026-12-26T03:26:08.000Z 0 4\r\n");
    choose(*w, path);
    EXPECT_EQ(w->m_timingState->text(),
              QStringLiteral("The timing file does not match the capture: The timing file covers "
                             "4 bytes; the capture holds 5."));
    EXPECT_FALSE(w->m_asRecorded->isEnabled());
    EXPECT_TRUE(w->m_atSpeed->isChecked());
    w->checkTiming(false); // posted once for the file, not at every look
    ASSERT_EQ(notices.size(), 1);
    // The notice and the label give the same reason.
    EXPECT_TRUE(notices[0].endsWith(w->m_timingState->text())) << notices[0].toStdString();
}

TEST_F(ReplayTest, NothingIsReplayedWhileThePortIsOpen) {
    auto w = replayOf({{"abc", 0}});
    // Set after the window was made: the port is asked about at the start click, not earlier.
    portOpen = true;
    w->m_start->click();
    EXPECT_EQ(w->m_status->text(),
              QStringLiteral("Close the port first: a replay comes in as if from the port."));
    // The only chunk is due at once, so a replay that had started would show within this wait.
    QTest::qWait(100);
    EXPECT_TRUE(arrivals.empty());
}

} // namespace
