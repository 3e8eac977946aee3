// The record window over a real capture: start, the status while it runs, stop, and a disk that
// fills telling the user once.
#include "app/kit/savedialog.h"
#include "app/recordraw/recordrawwindow.h"
#include "core/rawtiming.h"
#include "filesizelimit.h"
#include "sys/rawcapture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the record window on a real capture writing to a temporary folder, and compares the files
// with the window's labels and notices. The path is set first, the start button opens the files,
// blocks then go straight into the capture, and the window's periodic look writes them out and
// notices a failure.
std::string fileText(const QString &path) {
    QFile f(path);
    // The marker tells a missing file from an empty one. Its nine characters also cannot satisfy
    // the wait for 10 bytes below.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
}

class RecordRawTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The chooser is shared by the whole program and refers to a local of the test that set it.
    void TearDown() override { SaveDialog::setChooser({}); }

    QTemporaryDir dir;
    // The capture and the notices come before the window, which uses both and is destroyed first.
    RawCapture capture;
    QStringList notices;
    RecordRawWindow w{capture, [this](const QString &m) { notices << m; }};
};

TEST_F(RecordRawTest, StartsWhereChosenAndStopsWithTheFilesComplete) {
    const QString path = dir.filePath(QStringLiteral("chosen.raw"));
    SaveDialog::setChooser([&](const SaveDialog &) { return std::optional(path); });
    w.m_browse->click();
    EXPECT_EQ(w.m_timingPath->text(), path + QStringLiteral(".timing"));
    EXPECT_EQ(w.m_startStop->text(), QStringLiteral("&Start recording"));
    w.m_startStop->click();
    EXPECT_EQ(w.m_startStop->text(), QStringLiteral("&Stop recording"));
    EXPECT_FALSE(w.m_browse->isEnabled());
    capture.record("$GPGGA\r\n", 1000);
    // The length is given because the block starts with a zero byte, which would end a plain
    // literal at once. With the 8 bytes before it this makes 10.
    capture.record(std::string("\0\xFF", 2), 1001);
    // Written within the window's flush period, while the recording goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileText(path).size() == 10; }));
    EXPECT_EQ(w.m_status->text(), QStringLiteral("Recording: 10 bytes in 2 chunks."));
    w.m_startStop->click();
    EXPECT_EQ(fileText(path), std::string("$GPGGA\r\n\0\xFF", 10));
    // One timing entry for each block recorded, checked against the capture's 10 bytes.
    EXPECT_EQ(ParseTiming(fileText(path + QStringLiteral(".timing")), 10).entries.size(), 2u);
    EXPECT_EQ(w.m_status->text(),
              QStringLiteral("Recorded 10 bytes in 2 chunks to \"%1\".").arg(path));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(RecordRawTest, AFullDiskStopsItAndTellsOnce) {
    w.m_path->setText(dir.filePath(QStringLiteral("full.raw")));
    w.m_startStop->click();
    capture.record("kept", 1);
    // The first block is dealt with before the limit applies, so its 4 bytes are on disk when the
    // next write fails.
    w.watch();
    {
        // The block has 23 bytes and only 4 more fit under the limit. The file must still end as
        // kept, with no piece of the refused block.
        const FileSizeLimit limit(8);
        capture.record("this block does not fit", 2);
        w.watch();
    }
    // Another look after the stop must not post the notice again.
    w.watch();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Recording stopped: writing")))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].endsWith(QStringLiteral("4 bytes were kept in \"%1\".")
                                        .arg(dir.filePath(QStringLiteral("full.raw")))));
    EXPECT_EQ(w.m_status->text(), notices[0]);
    EXPECT_EQ(w.m_startStop->text(), QStringLiteral("&Start recording"));
    EXPECT_EQ(fileText(dir.filePath(QStringLiteral("full.raw"))), "kept");
}

TEST_F(RecordRawTest, AFileThatCannotBeMadeLeavesNothingRecording) {
    w.m_path->setText(dir.filePath(QStringLiteral("missing/folder/x.raw")));
    // Called directly and not by a click, so that the exception reaches the test.
    EXPECT_THROW(w.startStopClick(), std::exception); // the window's guard shows it in the box
    EXPECT_FALSE(capture.recording());
    EXPECT_EQ(w.m_startStop->text(), QStringLiteral("&Start recording"));
}

} // namespace
