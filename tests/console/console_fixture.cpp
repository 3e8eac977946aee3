// The console test fixture: private settings, both windows, a pseudo-terminal pair.
#include "console_fixture.h"

#include "app/kit/errorbox.h"
#include "app/kit/regg.h"
#include "app/mainwindow/tcombobox.h"

#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

namespace {

// Builds the main window with the console it owns, over settings kept in a temporary directory,
// and gives the tests helpers to open the port, press buttons and read the line. The settings
// path, the stored port and the error presenter must be in place before TForm1 is built, because
// start-up already tries the stored port and reports its failure.
constexpr int kReadTimeoutMs = 5000;

} // namespace

void ConsoleTest::SetUp() {
    ASSERT_TRUE(m_settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    WriteSetting("COM", "-1");
    SetErrorPresenter([this](const QString &message) { m_errors << message; });

    m_pty.holdSlave();

    m_main = std::make_unique<TForm1>();
    m_console = &m_main->console();
    m_errors.clear(); // start-up's failed open of the stored "-1"
    ASSERT_EQ(m_console->baudRestoreCountdown(), 0);
}

void ConsoleTest::TearDown() {
    m_console = nullptr;
    m_main.reset();
    // The presenter captures this fixture, so it is removed before the fixture goes, but after the
    // window that might still report through it.
    SetErrorPresenter({});
}

void ConsoleTest::openPort(const QString &speedEntry) {
    m_main->SelCOM->addItem(QString::fromStdString(m_pty.slavePath()));
    m_main->SelCOM->setCurrentIndex(m_main->SelCOM->count() - 1);
    const int speed = m_main->SelBPS->findText(speedEntry);
    // A failed ASSERT leaves only this helper; the calling test goes on.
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
    return m_pty.receive(count, kReadTimeoutMs);
}

void ConsoleTest::expectNothingWritten() {
    // Eight bytes in all, as its length field 00 08 says.
    const std::string marker = hexBytes("40 40 00 08 76 F9 0D 0A");
    m_console->SendDeviceFrame({});
    EXPECT_EQ(readFrame(marker.size()), marker) << "bytes were written before the marker frame";
}

void ConsoleTest::ticks(int count) {
    for (int i = 0; i < count; ++i)
        m_console->Timer1Timer();
}
