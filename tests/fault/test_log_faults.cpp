// The auto-save log fails under a stream: deleted, or out of room. Nothing received is lost.
#include "app/mainwindow/receivepath.h"
#include "app/pane/rxpane.h"
#include "fault_fixture.h"
#include "filesizelimit.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {
// Printable and without line breaks: every CR LF in the log then closes a block.
std::string fixes(int from, std::size_t bytes) {
    std::string out;
    for (int i = from; out.size() < bytes; ++i)
        out += "fix " + std::to_string(i) + " $GPRMC,A,4807.038,N,01131.000,E;";
    return out;
}

class LogFaultTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        start();
        openOn(pty);
        errors.clear();
    }
    // Runs the loop until the pane and the logs together hold as much as was sent.
    [[nodiscard]] bool waitForAll(std::string &held, std::vector<LogTail *> logs,
                                  std::size_t sent) {
        return QTest::qWaitFor(
            [&] {
                for (LogTail *tail : logs)
                    held += tail->readNew();
                return held.size() + form->WINRx->length() >= sent;
            },
            20000);
    }
    PseudoTerminal pty;
};

TEST_F(LogFaultTest, ADeletedLogFailsEveryOverflowAndTheLogChosenAgainTakesAllThatWasKept) {
    chooseLogAt(path("log.TXT"));
    // A second name for the file keeps what reached it before it was deleted.
    ASSERT_EQ(::link(log.c_str(), path("kept").c_str()), 0);
    LogTail before(path("kept"));
    const std::string first = fixes(0, 150000);
    pty.send(first);
    std::string held;
    ASSERT_TRUE(waitForAll(held, {&before}, first.size()));
    ASSERT_EQ(before.blockSizes().size(), 1u);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();

    std::remove(log.c_str());
    QString countAtFirstFailure;
    onError = [&] {
        if (countAtFirstFailure.isEmpty())
            countAtFirstFailure = form->RxByteCnt->text();
    };
    const std::string second = fixes(100000, 250000);
    pty.send(second);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return held.size() + form->WINRx->length() >= first.size() + second.size(); },
        20000));
    EXPECT_GE(form->WINRx->length(), kRxPaneLimit + 100000); // it grew on past the limit
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.count("File not found."), errors.size()) << errors.join(" | ").toStdString();
    onError = nullptr;
    EXPECT_LT(countAtFirstFailure.toULongLong(), kRxPaneLimit);
    EXPECT_EQ(form->RxByteCnt->text(), countAtFirstFailure); // failed chunks show no count

    // A file put back at the path is not the log; the user chooses the log again, and the next
    // overflow writes everything the pane kept.
    std::fclose(std::fopen(log.c_str(), "w"));
    form->SelAutoSave->setChecked(false);
    chooseLogAt(log);
    LogTail again(log);
    const std::string third = fixes(300000, 50000);
    pty.send(third);
    const std::string sent = first + second + third;
    ASSERT_TRUE(waitForAll(held, {&again}, sent.size()));
    held += form->WINRx->text();
    EXPECT_EQ(held.size(), sent.size());
    EXPECT_TRUE(held == sent) << "the log's blocks and the pane differ from what was sent";
    EXPECT_EQ(errors.count("File not found."), errors.size());
}

TEST_F(LogFaultTest, ALogWithoutRoomFailsEveryOverflowAndTheNextLogTakesAllThatWasKept) {
    chooseLogAt(path("full.TXT"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    const std::string first = fixes(0, 250000);
    {
        const FileSizeLimit full(0);
        pty.send(first);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->WINRx->length() >= first.size(); }, 20000));
    }
    EXPECT_EQ(form->WINRx->text(), first);
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.count("I/O error 27."), errors.size()) << errors.join(" | ").toStdString();
    EXPECT_EQ(std::filesystem::file_size(log), 0u);

    // Another log: the next overflow writes the whole pane there.
    form->SelAutoSave->setChecked(false);
    chooseLogAt(path("log.TXT"));
    LogTail next(log);
    const std::string second = fixes(200000, 50000);
    pty.send(second);
    std::string held;
    const std::string sent = first + second;
    ASSERT_TRUE(waitForAll(held, {&next}, sent.size()));
    ASSERT_FALSE(next.blockSizes().empty());
    EXPECT_GE(next.blockSizes().front(), first.size());
    held += form->WINRx->text();
    EXPECT_TRUE(held == sent) << "the log's blocks and the pane differ from what was sent";
}

TEST_F(LogFaultTest, ABlockThatOnlyPartlyFitsIsTakenBackAndWrittenWholeLater) {
    chooseLogAt(path("log.TXT"));
    LogTail tail(log);
    const std::string first = fixes(0, 150000);
    pty.send(first);
    std::string held;
    ASSERT_TRUE(waitForAll(held, {&tail}, first.size()));
    const auto whole = std::filesystem::file_size(log);
    std::string second;
    {
        const FileSizeLimit limit(whole + 50000);
        second = fixes(100000, 100000);
        pty.send(second);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return held.size() + form->WINRx->length() >= first.size() + second.size(); },
            20000));
        EXPECT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.count("I/O error 27."), errors.size()) << errors.join(" | ").toStdString();
        EXPECT_EQ(std::filesystem::file_size(log), whole) << "a torn block stayed in the log";
    }
    const std::string third = fixes(200000, 20000);
    pty.send(third);
    const std::string sent = first + second + third;
    ASSERT_TRUE(waitForAll(held, {&tail}, sent.size()));
    held += form->WINRx->text();
    EXPECT_TRUE(held == sent) << "the log's blocks and the pane differ from what was sent";
    for (std::size_t size : tail.blockSizes())
        EXPECT_GE(size, kRxPaneLimit);
}

} // namespace
