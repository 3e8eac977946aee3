// The line settings window on a pty whose modem lines and framing the shim plays: each control
// reaches the port, refusals are said, and the window shows what the port holds.
#include "app/kit/errorbox.h"
#include "app/line/linewindow.h"
#include "modemshim.h"
#include "port/comm.h"
#include "pty.h"
#include "termios2.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/ioctl.h>

using namespace std::chrono;

// Drives a LineWindow over a TComm opened on a pseudo terminal, and checks each choice at the
// port, at the tty or the shim, and in the window's own controls. The fixture collects error
// messages through the presenter, finds controls by object name and acts on them as a user would.
// The shim answers for modem lines, break and framing, while the last test runs on a bare pty to
// get its refusals. PrintTo stays in the global namespace beside QString, because Google Test
// finds it by argument lookup when it prints a failed comparison.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

class LineWindowTest : public ::testing::Test {
protected:
    // The presenter goes in first, so a failure to open is collected as well. The port is open
    // before the window is built, so the controls start from a live line.
    void SetUp() override {
        SetErrorPresenter([this](const QString &message) { errors << message; });
        port.setCommName(pty.slavePath());
        port.OpenPort();
        window = std::make_unique<LineWindow>(port);
        window->show();
    }
    // The window goes while its port still exists. The presenter is reset last because its lambda
    // holds this fixture, which is destroyed after the test.
    void TearDown() override {
        window.reset();
        port.ClosePort();
        SetErrorPresenter({});
    }

    // ASSERT_NE needs a function returning void, so a wrong name is recorded here as a failure and
    // the null pointer still goes back to the caller.
    template <class Control> Control *control(const char *name) const {
        auto *found = window->findChild<Control *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void choose(const char *list, const QString &entry) {
        auto *box = control<QComboBox>(list);
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt keeps for a user's choice, so
        // the signal is sent by hand.
        emit box->activated(index);
    }
    // Selecting everything first makes the typed digits replace the speed shown instead of adding
    // to it; Return then commits the entry.
    void typeSpeed(const QString &speed) {
        QLineEdit *edit = control<QComboBox>("LineSpeed")->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, speed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    [[nodiscard]] QString text(const char *label) const { return control<QLabel>(label)->text(); }

    // The order of these members matters: the shim needs the pty's path, and destruction in
    // reverse order takes the window before the port, and the port before the pty.
    PseudoTerminal pty;
    ModemShim shim{pty.slavePath()};
    TComm port;
    std::unique_ptr<LineWindow> window;
    QStringList errors;
};

// How long the line's last change held before the one after it: the last two events of it.
milliseconds lastHeld(const std::vector<ModemShim::Event> &events, const std::string &line) {
    // Only events whose text begins with the line's name count: rfind with position 0 is a prefix
    // test.
    std::vector<ModemShim::Clock::time_point> at;
    for (const auto &e : events)
        if (e.what.rfind(line, 0) == 0)
            at.push_back(e.at);
    // With fewer than two events there is no span to measure, and -1 fails a check against a
    // positive length. Events at 0, 1000 and 1150 ms give 150 ms.
    return at.size() < 2 ? milliseconds(-1) : duration_cast<milliseconds>(at.back() - at.end()[-2]);
}

} // namespace

TEST_F(LineWindowTest, FramingAndATypedSpeedReachTheLineAtOnce) {
    QSignalSpy changed(window.get(), &LineWindow::lineChanged);
    choose("DataBits", QStringLiteral("7"));
    choose("Parity", QStringLiteral("Mark"));
    choose("StopBits", QStringLiteral("2"));
    choose("FlowControl", QStringLiteral("XON/XOFF"));
    EXPECT_EQ(port.lineSettings(),
              (LineSettings{9600, 7, Parity::Mark, StopBits::Two, FlowControl::XonXoff}));
    // Mark parity on Linux is PARENB with PARODD and CMSPAR; without PARODD the same bits would
    // mean space parity.
    EXPECT_EQ(shim.framing(), static_cast<unsigned>(CS7 | PARENB | PARODD | CMSPAR));
    EXPECT_TRUE(pty.lineSettings().c_cflag & CSTOPB);
    // One signal for each of the four choices; argument 1 tells whether the user chose a speed,
    // which framing alone must not claim.
    ASSERT_EQ(changed.count(), 4);
    EXPECT_FALSE(changed.last().at(1).toBool()) << "no speed was chosen";

    // 74880 has no Bxxx constant in termios, so it reaches the tty only as a plain number; the
    // check reads it back from the pty as well as from the port.
    typeSpeed(QStringLiteral("74880"));
    EXPECT_EQ(pty.lineSpeed(), 74880u);
    EXPECT_EQ(port.BaudRate(), 74880u);
    ASSERT_EQ(changed.count(), 5);
    EXPECT_TRUE(changed.last().at(1).toBool());
    // Leaving the field after Enter changes nothing more.
    control<QComboBox>("DataBits")->setFocus();
    EXPECT_EQ(changed.count(), 5);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LineWindowTest, ARefusedSpeedIsAnErrorAndTheWindowShowsTheLineAsItStays) {
    // From here a request for 250000 leaves the tty at its old speed, so the refusal can only be
    // noticed by looking at what the line really holds.
    shim.keepSpeedInsteadOf(250000);
    QSignalSpy changed(window.get(), &LineWindow::lineChanged);
    typeSpeed(QStringLiteral("250000"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("The device on %1 refused the line settings 250000 8N1; "
                                        "the line stays at 9600 8N1.")
                             .arg(QString::fromStdString(pty.slavePath())));
    EXPECT_EQ(pty.lineSpeed(), 9600u);
    EXPECT_EQ(control<QComboBox>("LineSpeed")->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(changed.count(), 0);
    // Nothing that is not a speed gets as far as the port.
    typeSpeed(QStringLiteral("0"));
    // The count is still 1 from the refusal above: a zero is dropped without a message, and the
    // field goes back to the real speed.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(control<QComboBox>("LineSpeed")->currentText(), QStringLiteral("9600"));
}

TEST_F(LineWindowTest, ASpeedSetElsewhereShowsHere) {
    port.setBaudRate(38400); // as the speed list's entry does at Open, or the console's restore
    // No refresh is called here; the window has 600 ms of event loop to notice the new speed by
    // itself.
    QTest::qWait(2 * 250 + 100);
    EXPECT_EQ(control<QComboBox>("LineSpeed")->currentText(), QStringLiteral("38400"));
    EXPECT_EQ(control<QComboBox>("DataBits")->currentText(), QStringLiteral("8"));
}

TEST_F(LineWindowTest, TogglesPulsesAndBreakReachTheDeviceAndSayTheirState) {
    auto *dtr = control<QCheckBox>("DtrLine");
    EXPECT_TRUE(dtr->isChecked());
    EXPECT_EQ(dtr->accessibleDescription(), QStringLiteral("DTR raised"));
    dtr->click();
    EXPECT_FALSE(shim.dtr());
    EXPECT_EQ(dtr->accessibleDescription(), QStringLiteral("DTR lowered"));
    dtr->click();
    EXPECT_TRUE(shim.dtr());

    control<QSpinBox>("PulseLength")->setValue(150);
    control<QPushButton>("PulseDtr")->click();
    // The click returns while the line is still low. The pulse ends later from the event loop,
    // which qWaitFor keeps running.
    EXPECT_FALSE(shim.dtr()) << "a raised line pulses low";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shim.dtr(); }, 3000));
    // The span comes from the shim's event times, from the fall to the rise. Only a lower bound is
    // checked, since a timer may fire late.
    EXPECT_GE(lastHeld(shim.events(), "DTR").count(), 150);
    EXPECT_TRUE(control<QPushButton>("PulseDtr")->isEnabled());

    control<QSpinBox>("BreakLength")->setValue(120);
    control<QPushButton>("SendBreak")->click();
    EXPECT_TRUE(shim.inBreak());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shim.inBreak(); }, 3000));
    EXPECT_GE(lastHeld(shim.events(), "BREAK").count(), 120);

    // RTS/CTS hands RTS to the driver: no toggle or pulse of it by hand then.
    choose("FlowControl", QStringLiteral("RTS/CTS"));
    // The toggle and the pulse button must both be shut, or either could work against the driver's
    // handshake.
    EXPECT_FALSE(control<QCheckBox>("RtsLine")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("PulseRts")->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LineWindowTest, InputLinesShowLiveAsText) {
    struct Case {
        int bits;
        const char *cts, *dsr, *dcd, *ri;
    };
    // The second case flips all four inputs of the first, so a label that is stuck or wired to
    // another bit fails in one of them.
    const Case cases[] = {
        {TIOCM_CTS | TIOCM_CAR, "CTS: on", "DSR: off", "DCD: on", "RI: off"},
        {TIOCM_DSR | TIOCM_RNG, "CTS: off", "DSR: on", "DCD: off", "RI: on"},
    };
    for (const Case &c : cases) {
        shim.setInputs(c.bits);
        // Only CTS is waited for; the other three are read straight after it, so they have to
        // change in the same update.
        EXPECT_TRUE(QTest::qWaitFor([&] { return text("CTSLine") == QLatin1String(c.cts); }, 2000));
        EXPECT_EQ(text("DSRLine"), QLatin1String(c.dsr));
        EXPECT_EQ(text("DCDLine"), QLatin1String(c.dcd));
        EXPECT_EQ(text("RILine"), QLatin1String(c.ri));
    }
}

// On Linux a list is heard by its value, so its description is what says what it sets.
TEST_F(LineWindowTest, EveryListLengthAndButtonSaysWhatItDoes) {
    QList<QWidget *> controls;
    for (QComboBox *list : window->findChildren<QComboBox *>())
        controls << list;
    for (QSpinBox *box : window->findChildren<QSpinBox *>())
        controls << box;
    for (QPushButton *button : window->findChildren<QPushButton *>())
        controls << button;
    // Without this check a window with no matching children would pass, because the loop below
    // would have nothing to test.
    ASSERT_FALSE(controls.isEmpty());
    for (QWidget *control : controls) {
        const std::string name = control->objectName().toStdString();
        EXPECT_FALSE(control->toolTip().isEmpty()) << name;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_EQ(face->text(QAccessible::Description), control->toolTip()) << name;
    }
}

TEST(LineWindowOnAPty, SaysWhatAPseudoTerminalCannotDo) {
    QStringList errors;
    SetErrorPresenter([&](const QString &message) { errors << message; });
    PseudoTerminal pty;
    TComm port;
    port.setCommName(pty.slavePath());
    // The port has a name but is not open yet, so the first half of the test sees how the window
    // treats a closed port.
    LineWindow window(port);
    window.show();
    auto *dtr = window.findChild<QCheckBox *>(QStringLiteral("DtrLine"));
    // Closed: the choice is kept for the open.
    dtr->click();
    EXPECT_FALSE(port.modemLine(ModemLine::Dtr));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("ModemNote"))->text(),
              QStringLiteral("DTR will be lowered when the port opens"));
    window.findChild<QPushButton *>(QStringLiteral("SendBreak"))->click();
    // value(0) gives an empty string when no message came, so a missing error fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(errors.value(0), QStringLiteral("The port is closed: there is no line to send a "
                                              "break on."));

    port.OpenPort();
    window.refresh();
    for (const char *name : {"CTSLine", "DSRLine", "DCDLine", "RILine"}) {
        const QString shown = window.findChild<QLabel *>(QLatin1String(name))->text();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(": not reported"))) << shown.toStdString();
    }
    dtr->click();
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("ModemNote"))->text(),
              QStringLiteral("The device on %1 has no DTR line to set")
                  .arg(QString::fromStdString(pty.slavePath())));
    window.findChild<QPushButton *>(QStringLiteral("PulseDtr"))->click();
    // The pulse is the second message after the refused break, which also proves that the toggle
    // above spoke only through the note.
    EXPECT_EQ(errors.value(1), QStringLiteral("The device on %1 has no DTR line to pulse.")
                                   .arg(QString::fromStdString(pty.slavePath())));
    // A pty holds eight bits without parity, and says so through the refusal.
    auto *parity = window.findChild<QComboBox *>(QStringLiteral("Parity"));
    parity->setCurrentIndex(2);
    emit parity->activated(2);
    // Three in all: the break on the closed port, the pulse and now the parity. The list has to
    // fall back to what the line holds.
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(parity->currentText(), QStringLiteral("None"));
    port.ClosePort();
    // The lambda refers to the local error list, so it must not outlive this function.
    SetErrorPresenter({});
}
