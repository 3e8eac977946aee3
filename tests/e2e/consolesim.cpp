// The console fixture against the simulated tracker.
#include "consolesim.h"

#include "app/kit/errorbox.h"
#include "app/kit/regg.h"
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

constexpr int kAnswerTimeoutMs = 10000;

} // namespace

// The order counts here: the settings folder and the stored COM value must be in place before
// TForm1 is built, because start-up already acts on them, and the error presenter must be set by
// then to catch what start-up reports.
void ConsoleSimTest::SetUp() {
    ASSERT_TRUE(m_folder.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       m_folder.filePath(QStringLiteral("settings")));
    WriteSetting("COM", "-1"); // start-up opens nothing; the simulator's slave is chosen below
    SetErrorPresenter([this](const QString &message) { m_errors << message; });

    m_sim = std::make_unique<TrackerSim>(m_folder.path().toStdString());
    ASSERT_FALSE(m_sim->slavePath().empty()) << "tracker-sim did not start:\n" << m_sim->log();

    m_main = std::make_unique<TForm1>();
    m_console = &m_main->console();
    m_errors.clear(); // start-up's failed open of the stored "-1"
    m_main->show();
    m_console->show();

    m_main->SelCOM->addItem(QString::fromStdString(m_sim->slavePath()));
    // addItem appends, so the new entry has the last index: after four earlier entries, count() is
    // 5 and the slave is entry 4.
    m_main->SelCOM->setCurrentIndex(m_main->SelCOM->count() - 1);
    click(m_main->BitBtn1);
    ASSERT_EQ(m_main->BitBtn1->text(), QStringLiteral("Close"))
        << m_errors.join('\n').toStdString();
    m_main->SelRxHEX->setChecked(true); // the answers byte for byte
}

// The window goes before the simulator whose pseudo-terminal it has open. The presenter captures
// this fixture, so it stays until the window that could still call it is gone.
void ConsoleSimTest::TearDown() {
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    m_console = nullptr;
    m_main.reset();
    m_sim.reset();
    SetErrorPresenter({});
}

void ConsoleSimTest::click(QPushButton *button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// qWaitFor keeps handling events while it waits, which the window needs because it lives in this
// same thread.
std::string ConsoleSimTest::waitForReceivePane(const std::string &expected) {
    // A timeout shows in the caller's comparison with the text as it then stands.
    static_cast<void>(
        QTest::qWaitFor([&] { return m_main->WINRx->text() == expected; }, kAnswerTimeoutMs));
    return m_main->WINRx->text();
}

void ConsoleSimTest::expectOnlyGoodFrames(long frames) {
    const auto counters = m_sim->counters();
    ASSERT_TRUE(counters) << "no counters from tracker-sim:\n" << m_sim->log();
    // The count must match exactly, so a lost frame fails the test as surely as a repeated one.
    EXPECT_EQ(counters->framesOk, frames) << m_sim->log();
    EXPECT_EQ(counters->badFrames, 0) << m_sim->log();
    EXPECT_EQ(counters->malformed, 0) << m_sim->log();
    EXPECT_EQ(counters->unknown, 0) << m_sim->log();
    EXPECT_EQ(counters->skippedBytes, 0) << m_sim->log();
}
