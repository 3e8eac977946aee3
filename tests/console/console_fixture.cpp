// The console test fixture: private settings, both windows, a pseudo-terminal pair.
#include "console_fixture.h"

#include "errorbox.h"
#include "regg.h"
#include "tcombobox.h"

#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kReadTimeoutMs = 5000;

} // namespace

std::string Bytes(const char *hex) {
    std::string bytes;
    for (const char *p = hex; *p != '\0';) {
        char *end = nullptr;
        const long value = std::strtol(p, &end, 16);
        if (end == p)
            break;
        bytes.push_back(static_cast<char>(value));
        p = end;
    }
    return bytes;
}

void ConsoleTest::SetUp() {
    ASSERT_TRUE(m_settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    WriteSetting("COM", "-1");
    SetErrorPresenter([this](const QString &message) { m_errors << message; });

    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(m_master, 0);
    ASSERT_EQ(grantpt(m_master), 0);
    ASSERT_EQ(unlockpt(m_master), 0);
    m_slavePath = ptsname(m_master);
    // Our own hold on the slave keeps the master readable while the program's port is closed.
    m_heldSlave = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(m_heldSlave, 0);

    m_main = std::make_unique<TForm1>();
    m_console = std::make_unique<TForm2>();
    m_errors.clear(); // start-up's failed open of the stored "-1"
    ASSERT_EQ(BaudRestoreCountdown, 0);
}

void ConsoleTest::TearDown() {
    m_console.reset();
    m_main.reset();
    if (m_heldSlave >= 0)
        ::close(m_heldSlave);
    if (m_master >= 0)
        ::close(m_master);
    SetErrorPresenter({});
}

void ConsoleTest::openPort(const QString &speedEntry) {
    m_main->SelCOM->addItem(QString::fromStdString(m_slavePath));
    m_main->SelCOM->setCurrentIndex(m_main->SelCOM->count() - 1);
    const int speed = m_main->SelBPS->findText(speedEntry);
    ASSERT_GE(speed, 0) << speedEntry.toStdString();
    m_main->SelBPS->setCurrentIndex(speed);
    click(m_main->BitBtn1);
    ASSERT_EQ(m_main->BitBtn1->text(), QStringLiteral("Close"))
        << m_errors.join('\n').toStdString();
}

void ConsoleTest::showConsoleTab(int tab) {
    m_console->show();
    m_console->PageControl1->setCurrentIndex(tab);
}

void ConsoleTest::click(QPushButton *button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

std::string ConsoleTest::readFrame(std::size_t count) {
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < count) {
        pollfd waiting{m_master, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kReadTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t got = ::read(m_master, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

void ConsoleTest::expectNothingWritten() {
    const std::string marker = Bytes("40 40 00 08 76 F9 0D 0A");
    SendDeviceFrame({});
    EXPECT_EQ(readFrame(marker.size()), marker) << "bytes were written before the marker frame";
}

unsigned ConsoleTest::lineSpeed() const {
    termios line{};
    if (tcgetattr(m_master, &line) != 0)
        return 0;
    switch (cfgetospeed(&line)) {
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 1;
    }
}

void ConsoleTest::ticks(int count) {
    for (int i = 0; i < count; ++i)
        m_console->Timer1Timer();
}
