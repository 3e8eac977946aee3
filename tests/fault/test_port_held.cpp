// The port held by another program: Open fails cleanly, and works once that program lets go.
#include "app/pane/rxpane.h"
#include "fault_fixture.h"

#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Another process opens the device and locks it, as a second terminal would, until released.
class OtherProgram {
public:
    explicit OtherProgram(const std::string &device) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) { // only async-signal-safe calls from here on
            const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
            const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            ::close(release[1]);
            (void)::write(ready[1], &held, 1);
            char none;
            (void)::read(release[0], &none, 1); // returns when the test closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char held = 'n';
        m_holding = ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
    }
    ~OtherProgram() { letGo(); }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    [[nodiscard]] bool holding() const { return m_holding; }
    void letGo() {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_holding = false;
};

TEST_F(FaultTest, APortHeldByAnotherProgramFailsToOpenAndOpensOnceItIsFree) {
    start();
    errors.clear();
    PseudoTerminal pty;
    OtherProgram other(pty.slavePath());
    ASSERT_TRUE(other.holding());

    selectPort(pty.slavePath());
    click(form->BitBtn1);
    EXPECT_EQ(errors, QStringList{"Error opening serial port."});
    EXPECT_EQ(form->BitBtn1->text(), "Open");
    EXPECT_FALSE(form->BT_TX->isEnabled());
    EXPECT_EQ(stored("COM"), "-1");
    pty.send("meant for the other program");

    other.letGo();
    QTest::qWait(100); // what the line held before the open is the driver's, not the pane's
    errors.clear();
    click(form->BitBtn1);
    ASSERT_EQ(form->BitBtn1->text(), "Close") << errors.join(" | ").toStdString();
    const std::string fix = "$GPRMC,092751.000,A,5321.6802,N,00630.3371,W*77\r\n";
    pty.send(fix);
    EXPECT_TRUE(waitForPane(fix)) << form->WINRx->text();
}

} // namespace
