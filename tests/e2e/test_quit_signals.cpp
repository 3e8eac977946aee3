// A quit signal ends the unchanged program from any moment, boxes and dialogs included, and
// the auto-save log still gets the receive pane's last text.
#include "realprogram.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Ends the program with SIGTERM; whether it ended in time, with the time it took printed.
bool quitsOnSignal(ChildProcess &program) {
    const auto sent = std::chrono::steady_clock::now();
    program.signalGroup(SIGTERM);
    const bool ended = program.waitFor(10s).has_value();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - sent);
    std::printf("ended %lld ms after SIGTERM\n", static_cast<long long>(took.count()));
    return ended;
}

// COM1 held locked by the test, so the first start shows "Error opening serial port." in
// its box before the main window.
class StartUpBoxTest : public RealProgramTest {
protected:
    void SetUp() override {
        m_lock = ::open(m_pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(m_lock, 0);
        ASSERT_EQ(::flock(m_lock, LOCK_EX | LOCK_NB), 0);
        RealProgramTest::SetUp();
    }
    void TearDown() override {
        RealProgramTest::TearDown();
        if (m_lock >= 0)
            ::close(m_lock);
    }
    void waitForStart() override { m_box = waitForWindowNamed("^Kestrum$"); }

    int m_lock = -1;
    std::string m_box;
};

TEST_F(StartUpBoxTest, AQuitSignalUnderTheStartUpBoxEndsTheProgram) {
    ASSERT_FALSE(m_box.empty()) << "no start-up box:\n" << programLog();
    EXPECT_TRUE(quitsOnSignal(*m_program)) << "still running under its start-up box";
}

TEST_F(RealProgramTest, AQuitSignalUnderTheAutoSaveDialogEndsItAndThePaneReachesTheLog) {
    const std::string log = m_home.filePath("log.TXT").toStdString();
    click(autoSaveBox());
    ASSERT_FALSE(waitForWindowNamed("^Save As$").empty()) << programLog();
    keys({"ctrl+a"});
    type(log);
    keys({"Return"});
    m_pty.send("$GPRMC,A,4807.038,N\n");
    ASSERT_EQ(waitForReceivePane("$GPRMC,A,4807.038,N\r\n"), "$GPRMC,A,4807.038,N\r\n");
    ASSERT_EQ(readFile(log), "") << "no log was chosen";

    click(autoSaveBox()); // unchecked: the log stays chosen
    click(autoSaveBox()); // asked again; the first log is in use while the dialog is open
    ASSERT_FALSE(waitForWindowNamed("^Save As$").empty()) << programLog();
    EXPECT_TRUE(quitsOnSignal(*m_program)) << "still running under the dialog";
    EXPECT_EQ(readFile(log), "$GPRMC,A,4807.038,N\r\n\r\n");
}

} // namespace
