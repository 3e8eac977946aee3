// Opening on POSIX: the failure messages in their order, exclusivity and the termios settings.
#include "openfailure.h"
#include "port/comm.h"
#include "port/openreason.h"
#include "pty.h"
#include "tempdir.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

// Each row gives a port name, the message and the cause. The causes also show how a name becomes a
// path: the bare "kestrum-no-such-port" is looked up under /dev, while a full path is used as it
// stands.
TEST(OpenTest, FailuresLeaveThePortClosedAndReusable) {
    TempDir dir;
    const std::string plainFile = (dir.path() / "not-a-tty").string();
    std::ofstream(plainFile) << "x";
    const std::string missing = (dir.path() / "no-such-port").string();
    PseudoTerminal pty;
    expectFailuresLeaveThePortReusable(
        {
            {"", "Error opening serial port", ": No port is selected"},
            {missing, "Error opening serial port", missing + ": No such file or directory"},
            {"kestrum-no-such-port", "Error opening serial port",
             "/dev/kestrum-no-such-port: No such file or directory"},
            {plainFile, "File handle is not a comm handle ", plainFile + ": Not a serial device"},
        },
        pty.slavePath());
    // Not even a lock on the plain file was left behind.
    const int fd = ::open(plainFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock belongs to the open file, not to the process, so a descriptor leaked by the failed
    // open would conflict even here. LOCK_NB turns that conflict into an error where the test
    // would otherwise hang.
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

// Two ports in one process can stand for two programs, because the hold on the device goes with
// each open and not with the process.
TEST(OpenTest, PortHeldByAnotherProgramIsRefused) {
    PseudoTerminal pty;
    TComm first, second;
    first.setCommName(pty.slavePath());
    second.setCommName(pty.slavePath());
    first.OpenPort();
    EXPECT_EQ(openFailure(second), "Error opening serial port");
    const std::string cause = openFailureCause(second);
    // The 2 covers the ": " after the path, so this compares exactly the start of the cause.
    EXPECT_EQ(cause.substr(0, pty.slavePath().size() + 2), pty.slavePath() + ": ");
    // Only the common part of the wording is searched for, because the cause depends on the error
    // met: EBUSY gives "(held by another program)" and EWOULDBLOCK gives "Held by another
    // program".
    EXPECT_NE(cause.find("by another program"), std::string::npos) << cause;
    first.ClosePort();
    EXPECT_EQ(openFailure(second), "opened");
    second.ClosePort();

    // Another program's plain lock counts the same, root or not.
    const int other = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // This descriptor takes the lock and nothing else, so the refusal can come only from the
    // port's own attempt to lock, and the cause can be compared in full.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(openFailure(first), "Error opening serial port");
    EXPECT_EQ(openFailureCause(first), pty.slavePath() + ": Held by another program");
    EXPECT_FALSE(first.isOpen());
    ::close(other);
    EXPECT_EQ(openFailure(first), "opened");
}

TEST(OpenTest, TheReasonSaysWhatToDoWhereThatIsKnown) {
    struct Case {
        int error;
        const char *reason;
    };
    // EWOULDBLOCK is what flock reports when the lock is already held, and the system's text for
    // it would not say so; its reason is therefore replaced. EACCES, EPERM and EBUSY keep the
    // system's text with a hint added, and the others stand alone.
    const Case cases[] = {
        {ENOENT, "No such file or directory"},
        {EACCES, "Permission denied (the user's account needs the dialout group)"},
        {EPERM, "Operation not permitted (the user's account needs the dialout group)"},
        {EBUSY, "Device or resource busy (held by another program)"},
        {EWOULDBLOCK, "Held by another program"},
        {EIO, "Input/output error"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OpenFailureReason(c.error), c.reason) << c.error;
}

TEST(OpenTest, OpenSetsRaw8N1WithoutFlowControlAtTheStoredSpeed) {
    PseudoTerminal pty;
    // The line is first put into the opposite of what the open must set, so no check below can
    // pass on a value that was already there.
    termios cooked = pty.lineSettings();
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    cooked.c_iflag |= IXON | IXOFF | ICRNL | INPCK;
    cooked.c_oflag |= OPOST;
    // CSIZE is a mask of several bits, so the old size is cleared before CS7 is put in; otherwise
    // the two would mix.
    cooked.c_cflag = (cooked.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    cfsetospeed(&cooked, B1200);
    cfsetispeed(&cooked, B1200);
    pty.setLineSettings(cooked);

    TComm port;
    EXPECT_EQ(port.BaudRate(), 9600u);
    port.setCommName(pty.slavePath());
    port.OpenPort();
    const termios tio = pty.lineSettings();
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B9600));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // CLOCAL makes the line ignore carrier detect, and CREAD lets it receive at all.
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INPCK | ISTRIP), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    port.ClosePort();
}
