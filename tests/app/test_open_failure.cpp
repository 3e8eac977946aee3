// Why a port will not open: the box keeps its fixed text, while one line on standard error and
// the Open button's tooltip name the device and the system's reason until an open succeeds.
#include "app/mainwindow/tcombobox.h"
#include "fixture.h"

#include <QPushButton>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Presses Open on a missing device, on a port held elsewhere and with no port at all, and compares
// what reaches the user in three ways: the box text collected in errors, the program's lines on
// standard error and the button's tooltip. The box does not name the cause; the other two do. The
// tooltip is the notice followed by this fixed explanation, which stands alone again once an open
// succeeds.
const QString kOpenExplained =
    QStringLiteral("Opens the selected port at the selected speed, or closes it");

class OpenFailureTest : public MainWindowTest {
protected:
    // Presses Open on entry; returns the program's own lines on standard error.
    QStringList pressOpenOn(const std::string &entry) {
        form->SelCOM->addItem(QString::fromStdString(entry));
        form->SelCOM->setCurrentIndex(form->SelCOM->count() - 1);
        ::testing::internal::CaptureStderr();
        // The capture encloses only the press, so output from filling the list stays out of it.
        click(form->BitBtn1);
        return ownLines(QString::fromStdString(::testing::internal::GetCapturedStderr()));
    }
    // Keeps the lines that begin with the program's prefix, so messages from Qt or the system
    // libraries do not count.
    static QStringList ownLines(const QString &output) {
        return output.split(QLatin1Char('\n'))
            .filter(QRegularExpression(QStringLiteral("^kestrum:")));
    }
};

TEST_F(OpenFailureTest, AMissingDeviceIsNamedWithTheSystemsReasonUntilAnOpenSucceeds) {
    start();
    // start() has already failed to open with no port selected; its box must not be counted with
    // this one.
    errors.clear();
    const std::string missing = path("ttyUSB7");
    EXPECT_EQ(pressOpenOn(missing),
              QStringList{QString::fromStdString("kestrum: cannot open " + missing +
                                                 ": No such file or directory")});
    EXPECT_EQ(errors, QStringList{"Error opening serial port."});
    EXPECT_EQ(form->BitBtn1->toolTip(),
              QString::fromStdString("Cannot open " + missing + ": No such file or directory\n") +
                  kOpenExplained);
    EXPECT_EQ(form->BitBtn1->text(), "Open");

    PseudoTerminal pty;
    EXPECT_TRUE(pressOpenOn(pty.slavePath()).isEmpty());
    EXPECT_EQ(form->BitBtn1->text(), "Close");
    EXPECT_EQ(form->BitBtn1->toolTip(), kOpenExplained);
}

TEST_F(OpenFailureTest, APortAnotherProgramHoldsSaysSo) {
    start();
    PseudoTerminal pty;
    const int other = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // flock belongs to the open file description, so this second descriptor conflicts with the
    // program's own even inside one process.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    const QStringList lines = pressOpenOn(pty.slavePath());
    ::close(other);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(
        lines[0].startsWith(QString::fromStdString("kestrum: cannot open " + pty.slavePath())));
    EXPECT_TRUE(lines[0].contains("by another program")) << lines[0].toStdString();
    EXPECT_TRUE(form->BitBtn1->toolTip().contains("by another program"));
}

TEST_F(OpenFailureTest, StartUpWithNoPortSelectedSaysThat) {
    ::testing::internal::CaptureStderr();
    // start() itself tries to open a port, so the capture has to begin before it.
    start(); // the stored "COM" of -1 selects nothing
    EXPECT_EQ(ownLines(QString::fromStdString(::testing::internal::GetCapturedStderr())),
              QStringList{"kestrum: cannot open a port: No port is selected"});
    EXPECT_EQ(errors, QStringList{"Error opening serial port."});
    EXPECT_EQ(form->BitBtn1->toolTip(),
              "Cannot open a port: No port is selected\n" + kOpenExplained);
}

} // namespace
