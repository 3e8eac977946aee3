// Capture files: Save, the hidden save and the auto-save log, with their errors.
#include "app/mainwindow/kestrum.h"
#include "app/pane/rxpane.h"
#include "fixture.h"
#include "sys/rawcapture.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void writeFile(const std::string &path, const std::string &content) {
    std::ofstream(path, std::ios::binary) << content;
}

class CaptureTest : public AutoSaveTest {
protected:
    void SetUp() override {
        AutoSaveTest::SetUp();
        start();
        errors.clear();
    }
};

struct SaveCase {
    std::string pane;     // as set into the pane
    std::string existing; // the file's content before
    std::string saved;
};

class SaveTest : public CaptureTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesThePaneByteForByte) {
    const SaveCase c = GetParam();
    writeFile(path("run1.TXT"), c.existing);
    form->WINRx->setText(c.pane);
    answers.push_back(QString::fromStdString(path("run1")));
    click(form->BT_Save);
    ASSERT_EQ(showings.size(), 1u);
    EXPECT_EQ(showings[0].dialog, "SaveDialog1");
    EXPECT_EQ(showings[0].fileName, "2024-5-1&9-05-07.TXT");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    EXPECT_EQ(fileContent(path("run1.TXT")), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Capture, SaveTest,
                         ::testing::Values(SaveCase{"AB\nC\r", "", "AB\r\nC\r\n"},
                                           SaveCase{"x", "an older and longer capture", "x"},
                                           SaveCase{"", "old", ""}));

TEST_F(CaptureTest, CancellingSaveWritesNothing) {
    form->WINRx->setText("data");
    click(form->BT_Save);
    EXPECT_EQ(showings.size(), 1u);
    EXPECT_TRUE(QDir(QString::fromStdString(dir)).isEmpty());
}

// A pipe nobody reads must not hold the window: Save refuses it at once.
TEST_F(CaptureTest, SaveErrorsNameTheFileAndTheReason) {
    form->WINRx->setText("data");
    answers.push_back(QString::fromStdString(path("missing/a.txt")));
    click(form->BT_Save);
    ASSERT_EQ(::mkfifo(path("pipe.TXT").c_str(), 0600), 0);
    answers.push_back(QString::fromStdString(path("pipe.TXT")));
    click(form->BT_Save);
    EXPECT_EQ(errors,
              (QStringList{QString::fromStdString("Cannot create file \"" + path("missing/a.txt") +
                                                  "\". No such file or directory."),
                           QString::fromStdString("Cannot create file \"" + path("pipe.TXT") +
                                                  "\". Not a regular file.")}));
    EXPECT_EQ(form->WINRx->text(), "data");
}

TEST_F(CaptureTest, TheHiddenSaveOffersTheLastPathItConfirmed) {
    form->WINRx->setText("one");
    answers.push_back(QString::fromStdString(path("first")));
    form->BitBtn3Click();
    form->BitBtn3Click(); // cancelled
    ASSERT_EQ(showings.size(), 2u);
    EXPECT_EQ(showings[0].dialog, "SaveDialog2");
    EXPECT_EQ(showings[0].fileName, "");
    EXPECT_EQ(showings[1].fileName, QString::fromStdString(path("first")));
    EXPECT_EQ(fileContent(path("first.TXT")), "one");
}

TEST_F(CaptureTest, ChoosingTheLogCreatesItEmptyAndShowsIt) {
    writeFile(path("log.TXT"), "old contents");
    chooseLog();
    ASSERT_EQ(showings.size(), 1u);
    EXPECT_EQ(showings[0].dialog, "SaveDialog3");
    EXPECT_EQ(showings[0].fileName, "2024-5-1&9-05-07.TXT");
    EXPECT_EQ(showings[0].initialDir, QDir::homePath());
    EXPECT_EQ(fileContent(log), "");
    EXPECT_EQ(form->autoSave().fileName(), log);
    EXPECT_EQ(form->Edit1->text(), QString::fromStdString(log));

    form->SelAutoSave->setChecked(false); // the log's name stays
    EXPECT_EQ(showings.size(), 1u);
    EXPECT_EQ(form->Edit1->text(), QString::fromStdString(log));

    form->SelAutoSave->setChecked(true); // asked again; cancelled: unchecked, nothing changed
    EXPECT_EQ(showings.size(), 2u);
    EXPECT_FALSE(form->SelAutoSave->isChecked());
    EXPECT_EQ(form->autoSave().fileName(), log);
    EXPECT_EQ(form->Edit1->text(), QString::fromStdString(log));
}

TEST_F(CaptureTest, ALogThatCannotBeCreatedIsKeptAsChosen) {
    chooseLog();
    const std::string bad = path("missing/log.TXT");
    answers.push_back(QString::fromStdString(path("missing/log")));
    form->SelAutoSave->setChecked(false);
    form->SelAutoSave->setChecked(true);
    EXPECT_EQ(errors, QStringList{"Invalid filename."}); // the folder is missing, not the file
    EXPECT_EQ(form->autoSave().fileName(), bad);
    EXPECT_TRUE(form->SelAutoSave->isChecked());
    EXPECT_EQ(form->Edit1->text(), QString::fromStdString(log));
}

// A pipe or a link where the log is to be: refused at once, and nothing behind it touched.
TEST_F(CaptureTest, TheLogIsNeverAPipeOrALink) {
    writeFile(path("target"), "kept");
    ASSERT_EQ(::symlink(path("target").c_str(), path("link.TXT").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("pipe.TXT").c_str(), 0600), 0);
    for (const char *name : {"link.TXT", "pipe.TXT"}) {
        errors.clear();
        answers.push_back(QString::fromStdString(path(name)));
        form->SelAutoSave->setChecked(false);
        form->SelAutoSave->setChecked(true);
        EXPECT_EQ(errors, QStringList{"File access denied."}) << name;
    }
    EXPECT_EQ(fileContent(path("target")), "kept");
}

// While AutoSave is on, text leaves the pane only by way of the log: at ClearRx, and when the
// window goes at the end of the program.
TEST_F(CaptureTest, ThePanesTextReachesTheLogBeforeClearRxOrTheEndEmptiesIt) {
    chooseLog();
    receive("one");
    click(form->BT_CLR_RX);
    EXPECT_EQ(form->WINRx->text(), "");
    click(form->BT_CLR_RX); // an empty pane adds no block
    receive("two");
    form.reset();
    EXPECT_EQ(fileContent(log), "one\r\ntwo\r\n");
}

// The program finishes before any window goes, as on Windows they go only with the process:
// everything the end owes is done then, and the teardown after it adds nothing.
TEST_F(CaptureTest, FinishingWritesThePaneAndEndsThePortAndARecordingOnce) {
    PseudoTerminal pty;
    openOn(pty);
    chooseLog();
    RawCapture &recording = form->receivePath().rawCapture();
    recording.start(path("rec.raw"));
    pty.send("last");
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->WINRx->text() == "last"; }, 10000));

    form->Finish();
    EXPECT_FALSE(form->Comm1.isOpen());
    EXPECT_FALSE(recording.recording());
    EXPECT_EQ(fileContent(path("rec.raw")), "last");
    EXPECT_EQ(fileContent(log), "last\r\n");
    form.reset();
    EXPECT_EQ(fileContent(log), "last\r\n");
}

TEST_F(CaptureTest, WithAutoSaveOffClearRxAndTheEndWriteNothing) {
    chooseLog();
    form->SelAutoSave->setChecked(false);
    receive("one");
    click(form->BT_CLR_RX);
    receive("two");
    form.reset();
    EXPECT_EQ(fileContent(log), "");
}

TEST_F(CaptureTest, ALogThatFailsKeepsThePaneAtClearRxAndSaysSoAtTheEnd) {
    chooseLog();
    receive("kept");
    std::remove(log.c_str());
    click(form->BT_CLR_RX);
    EXPECT_EQ(errors, QStringList{"File not found."});
    EXPECT_EQ(form->WINRx->text(), "kept");
    testing::internal::CaptureStderr();
    form.reset();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("kestrum: ", 0), 0u) << said;
    EXPECT_NE(said.find(log + ": File not found"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace
