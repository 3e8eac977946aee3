// The line settings window's controls, what each does to the port, and the live refresh.
#include "app/line/linewindow.h"

#include "app/kit/errorbox.h"
#include "app/kit/notices.h"
#include "port/comm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>
#include <utility>

namespace {

// In milliseconds, so the controls are polled four times a second while the window is shown.
// Changes made elsewhere have no signal here and appear at the next tick.
constexpr int kRefreshMs = 250;
// These only fill the drop-down. The field is editable, so a speed outside this list can still be
// typed and tried on the port.
constexpr std::array kCommonSpeeds = {1200,    2400,    4800,    9600,    19200,  38400,  57600,
                                      74880,   115200,  230400,  250000,  460800, 500000, 921600,
                                      1000000, 1500000, 2000000, 3000000, 4000000};
// The order is shared with states[] in refresh() and with m_inputs: index 0 is CTS in all three.
// Change one and the others must follow, or a label shows another line's state.
const char *const kInputNames[4] = {"CTS", "DSR", "DCD", "RI"};

// The order of the entries matters to the callers: showLine() and applyFraming() convert between a
// list's index and the setting, so entries cannot be reordered or inserted on their own.
QComboBox *choiceList(QWidget *owner, const char *name, const QString &accessibleName,
                      const QStringList &entries) {
    auto *list = new QComboBox(owner);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(accessibleName);
    list->addItems(entries);
    return list;
}

QSpinBox *lengthBox(QWidget *owner, const char *name, const QString &accessibleName, int ms) {
    auto *box = new QSpinBox(owner);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    // The range must come before the value. A new QSpinBox stops at 99, so a default of 100 or 250
    // ms set first would be cut to 99.
    box->setRange(1, 10000);
    box->setSuffix(QStringLiteral(" ms"));
    box->setValue(ms);
    return box;
}

QPushButton *button(QWidget *owner, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, owner);
    b->setObjectName(QLatin1String(name));
    // Outside a dialog a push button does not answer Enter by default; with this it does while it
    // has the focus, as well as Space.
    b->setAutoDefault(true);
    return b;
}

// What each control does, on its tooltip and for a screen reader.
void explain(std::initializer_list<std::pair<QWidget *, const char *>> controls) {
    // The texts are read as Latin-1, so a character outside that set would come out wrong on the
    // tooltip.
    for (const auto &[control, text] : controls)
        ExplainControl(control, QString::fromLatin1(text));
}

// The port's name is held as bytes in the system's encoding, so it is decoded before it joins a
// note shown in a label.
QString portName(const TComm &port) {
    return QString::fromLocal8Bit(port.CommName());
}

QString outputState(bool raised) {
    return raised ? QStringLiteral("raised") : QStringLiteral("lowered");
}

} // namespace

// The port is the one source of truth: handlers write to it, and refresh() then reads the controls
// back from it. The line controls are built first because they create the layout the modem
// controls are added to. The timer is left stopped here; showEvent() starts it.
LineWindow::LineWindow(TComm &port, QWidget *parent) : QWidget(parent, Qt::Window), m_port(port) {
    setObjectName(QStringLiteral("LineWindow"));
    setWindowTitle(QStringLiteral("Line settings"));
    buildLineControls();
    buildModemControls();
    m_refresh = new QTimer(this);
    m_refresh->setInterval(kRefreshMs);
    connect(m_refresh, &QTimer::timeout, this, [this] { refresh(); });
    // m_shown is still empty, so this first pass fills every control from the port before the
    // window can be seen.
    refresh();
}

// The search for children is recursive, so it also reaches controls inside the group boxes and the
// line edit inside the speed list.
LineWindow::~LineWindow() {
    // QWidget deletes the controls only after this part of the window is gone, and a combo box
    // emits on its way out: none of that may reach a handler here.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

void LineWindow::buildLineControls() {
    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("LineSpeed"));
    m_speed->setAccessibleName(QStringLiteral("Line speed in bits per second"));
    m_speed->setEditable(true);
    // A typed speed is used but not added to the drop-down, which keeps its fixed entries.
    m_speed->setInsertPolicy(QComboBox::NoInsert);
    for (const int speed : kCommonSpeeds)
        m_speed->addItem(QString::number(speed));
    // Digits only; what is no speed (0, too many digits) goes back to the line's own.
    m_speed->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{1,10}")), m_speed));
    // Taken when the user picks an entry, presses Enter or leaves the field; never per key.
    connect(m_speed, &QComboBox::activated, this, [this] { Guarded([this] { applySpeed(); }); });
    // One choice can raise both this and activated. The second call finds the port already at that
    // speed, so applySpeed() just rewrites the text and returns.
    connect(m_speed->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { applySpeed(); }); });

    m_dataBits = choiceList(
        this, "DataBits", QStringLiteral("Data bits"),
        {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
    m_parity = choiceList(this, "Parity", QStringLiteral("Parity"),
                          {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                           QStringLiteral("Mark"), QStringLiteral("Space")});
    m_stopBits = choiceList(this, "StopBits", QStringLiteral("Stop bits"),
                            {QStringLiteral("1"), QStringLiteral("2")});
    m_flow =
        choiceList(this, "FlowControl", QStringLiteral("Flow control"),
                   {QStringLiteral("None"), QStringLiteral("RTS/CTS"), QStringLiteral("XON/XOFF")});
    // The activated signal comes from a user's choice and not from setCurrentIndex(), so
    // showLine() can move these lists without writing the settings back to the port.
    for (QComboBox *list : {m_dataBits, m_parity, m_stopBits, m_flow})
        connect(list, &QComboBox::activated, this, [this] { Guarded([this] { applyFraming(); }); });
    // On Linux a screen reader hears a list's value as its name, so what it sets is said here.
    explain({
        {m_speed, "The line speed in bits per second: pick one, or type any the device takes "
                  "(taken on Enter or on leaving the field)"},
        {m_dataBits, "Data bits in each character"},
        {m_parity, "The parity bit: none, odd, even, always 1 (mark) or always 0 (space)"},
        {m_stopBits, "Stop bits after each character"},
        {m_flow, "Flow control: none, by the RTS and CTS lines, or by XON and XOFF characters"},
    });

    auto *form = new QFormLayout;
    const auto row = [&](const QString &caption, QWidget *control) {
        auto *label = new QLabel(caption, this);
        // The buddy lets Alt and the underlined letter move the focus to the control. Those
        // letters are distinct across the whole window, modem group included, hence "St&op" and
        // "Brea&k"; a new caption needs a free one.
        label->setBuddy(control);
        form->addRow(label, control);
    };
    row(QStringLiteral("&Speed:"), m_speed);
    row(QStringLiteral("&Data bits:"), m_dataBits);
    row(QStringLiteral("&Parity:"), m_parity);
    row(QStringLiteral("St&op bits:"), m_stopBits);
    row(QStringLiteral("&Flow control:"), m_flow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
}

void LineWindow::buildModemControls() {
    auto *outputs = new QGroupBox(QStringLiteral("Modem lines"), this);
    m_dtr = new QCheckBox(QStringLiteral("DT&R"), outputs);
    m_dtr->setObjectName(QStringLiteral("DtrLine"));
    m_rts = new QCheckBox(QStringLiteral("R&TS"), outputs);
    m_rts->setObjectName(QStringLiteral("RtsLine"));
    // clicked, not toggled: refresh() calls setChecked(), which would raise toggled and send the
    // polled state back to the port as if the user had chosen it.
    connect(m_dtr, &QCheckBox::clicked, this,
            [this](bool on) { Guarded([this, on] { setOutput(ModemLine::Dtr, on); }); });
    connect(m_rts, &QCheckBox::clicked, this,
            [this](bool on) { Guarded([this, on] { setOutput(ModemLine::Rts, on); }); });

    m_pulseMs = lengthBox(outputs, "PulseLength", QStringLiteral("Pulse length"), 100);
    m_pulseDtr = button(outputs, "PulseDtr", QStringLiteral("Pulse DTR"));
    m_pulseRts = button(outputs, "PulseRts", QStringLiteral("Pulse RTS"));
    connect(m_pulseDtr, &QPushButton::clicked, this,
            [this] { Guarded([this] { pulse(ModemLine::Dtr); }); });
    connect(m_pulseRts, &QPushButton::clicked, this,
            [this] { Guarded([this] { pulse(ModemLine::Rts); }); });
    m_breakMs = lengthBox(outputs, "BreakLength", QStringLiteral("Break length"), 250);
    m_break = button(outputs, "SendBreak", QStringLiteral("Send &break"));
    connect(m_break, &QPushButton::clicked, this, [this] { Guarded([this] { sendBreak(); }); });
    explain({
        {m_pulseMs, "How long a pulse holds DTR or RTS the other way"},
        {m_pulseDtr, "Turns DTR the other way for the pulse length, then back"},
        {m_pulseRts, "Turns RTS the other way for the pulse length, then back"},
        {m_breakMs, "How long a break holds the line"},
        {m_break, "Holds the line in the break state for the break length"},
    });

    m_modemNote = new QLabel(outputs);
    m_modemNote->setObjectName(QStringLiteral("ModemNote"));
    m_modemNote->setWordWrap(true);
    m_modemNote->setAccessibleDescription(QStringLiteral("What the modem lines last did"));

    auto *grid = new QFormLayout(outputs);
    auto *toggles = new QHBoxLayout;
    toggles->addWidget(m_dtr);
    toggles->addWidget(m_rts);
    grid->addRow(toggles);
    auto *pulses = new QHBoxLayout;
    pulses->addWidget(m_pulseMs);
    pulses->addWidget(m_pulseDtr);
    pulses->addWidget(m_pulseRts);
    auto *pulseLabel = new QLabel(QStringLiteral("P&ulse:"), outputs);
    pulseLabel->setBuddy(m_pulseMs);
    grid->addRow(pulseLabel, pulses);
    auto *breaks = new QHBoxLayout;
    breaks->addWidget(m_breakMs);
    breaks->addWidget(m_break);
    auto *breakLabel = new QLabel(QStringLiteral("Brea&k:"), outputs);
    breakLabel->setBuddy(m_breakMs);
    grid->addRow(breakLabel, breaks);
    grid->addRow(m_modemNote);

    auto *inputs = new QGroupBox(QStringLiteral("Input lines"), this);
    auto *inputRow = new QHBoxLayout(inputs);
    for (int i = 0; i < 4; ++i) {
        // The text is the state and so what a screen reader says: "CTS: on".
        m_inputs[i] = new QLabel(inputs);
        m_inputs[i]->setObjectName(QStringLiteral("%1Line").arg(QLatin1String(kInputNames[i])));
        m_inputs[i]->setAccessibleDescription(
            QStringLiteral("Input line as the device reports it"));
        inputRow->addWidget(m_inputs[i]);
    }

    // The cast relies on buildLineControls() having run and having given the window a QVBoxLayout.
    // Called first, this method would find no layout.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(outputs);
    layout->addWidget(inputs);
}

void LineWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The state may have changed while the window was hidden, and the first tick is a full
    // interval away.
    refresh();
    m_refresh->start();
}

void LineWindow::hideEvent(QHideEvent *event) {
    // A hidden window does not poll the device; showEvent() catches up.
    m_refresh->stop();
    QWidget::hideEvent(event);
}

void LineWindow::refresh() {
    const LineSettings line = m_port.lineSettings();
    // An empty m_shown compares unequal to any settings, so the first call, and the one after a
    // failed apply(), always reach showLine(). Otherwise the lists are left alone while the line
    // is unchanged, and a tick does not disturb them.
    if (m_shown != line)
        showLine(line);
    const auto showOutput = [](QCheckBox *box, const QString &name, bool raised) {
        box->setChecked(raised);
        // The caption stays the name; the state is said beside it.
        box->setAccessibleDescription(name + QStringLiteral(" ") + outputState(raised));
    };
    showOutput(m_dtr, QStringLiteral("DTR"), m_port.modemLine(ModemLine::Dtr));
    showOutput(m_rts, QStringLiteral("RTS"), m_port.modemLine(ModemLine::Rts));
    // RTS/CTS hands RTS to the driver.
    m_rts->setEnabled(line.flow != FlowControl::RtsCts);
    m_pulseRts->setEnabled(line.flow != FlowControl::RtsCts);
    const std::optional<ModemInputs> inputs = m_port.modemInputs();
    // With no reading all four are false, but the text then says "not reported", so a missing
    // reading is not mistaken for a line that is off.
    const bool states[4] = {inputs && inputs->cts, inputs && inputs->dsr, inputs && inputs->dcd,
                            inputs && inputs->ri};
    for (int i = 0; i < 4; ++i) {
        const QString state = !inputs     ? QStringLiteral("not reported")
                              : states[i] ? QStringLiteral("on")
                                          : QStringLiteral("off");
        const QString text = QLatin1String(kInputNames[i]) + QStringLiteral(": ") + state;
        if (m_inputs[i]->text() != text)
            m_inputs[i]->setText(text);
    }
}

void LineWindow::showLine(const LineSettings &line) {
    // A speed the user is typing stays until taken; an untouched field follows the line.
    const bool typing = m_shown && m_speed->lineEdit()->hasFocus() &&
                        m_speed->currentText() != QString::number(m_shown->baud);
    // Set after the typing test, which needs the old speed. If the line goes from 9600 to 19200
    // under an untouched, focused field, "9600" matches the old speed and is replaced; compared
    // with 19200 it would pass for typing and stay.
    m_shown = line;
    if (!typing)
        m_speed->setEditText(QString::number(line.baud));
    // The list starts at 5 data bits, so 8 becomes index 3; applyFraming() adds the 5 back.
    m_dataBits->setCurrentIndex(line.dataBits - 5);
    // The enum's value is the list index, here and for flow control, so the entries must stay in
    // the enums' order. applyFraming() casts the other way.
    m_parity->setCurrentIndex(static_cast<int>(line.parity));
    m_stopBits->setCurrentIndex(line.stopBits == StopBits::Two ? 1 : 0);
    m_flow->setCurrentIndex(static_cast<int>(line.flow));
}

// Starts from the port's settings and replaces everything but the speed, so a half-typed speed is
// not applied by a change of parity. All four lists are read, whichever one was changed.
void LineWindow::applyFraming() {
    LineSettings line = m_port.lineSettings();
    line.dataBits = m_dataBits->currentIndex() + 5;
    line.parity = static_cast<Parity>(m_parity->currentIndex());
    line.stopBits = m_stopBits->currentIndex() == 1 ? StopBits::Two : StopBits::One;
    line.flow = static_cast<FlowControl>(m_flow->currentIndex());
    apply(line, false);
}

void LineWindow::applySpeed() {
    bool ok = false;
    const uint speed = m_speed->currentText().toUInt(&ok);
    LineSettings line = m_port.lineSettings();
    // Ten digits can exceed 32 bits: 4294967296 makes toUInt() fail, so ok is false. Such input,
    // an empty field and 0 are replaced by the port's speed. So is the same speed written
    // otherwise: "09600" becomes "9600".
    if (!ok || speed == 0 || speed == line.baud) {
        m_speed->setEditText(QString::number(line.baud));
        return;
    }
    line.baud = speed;
    apply(line, true);
}

// Picking the entry already in force ends here, with no call to the device and no signal.
// lineChanged is emitted only after the port has taken the settings and the controls show them.
void LineWindow::apply(const LineSettings &line, bool speedChosen) {
    if (line == m_port.lineSettings())
        return;
    try {
        m_port.setLineSettings(line);
    } catch (...) {
        // The controls go back to the line as it stays before the box tells why.
        m_shown.reset();
        m_speed->setEditText(QString::number(m_port.BaudRate()));
        // With m_shown empty, showLine() runs and counts nothing as typing, so the lists and the
        // speed field all return to the port's values. A later editingFinished then finds no new
        // speed to try.
        refresh();
        // Passed on to the Guarded call in the signal handler; lineChanged is not emitted for
        // settings that failed.
        throw;
    }
    refresh();
    emit lineChanged(line, speedChosen);
}

// Three outcomes get three notes. A closed port is tested first, because there the choice waits
// for the next open and the result of setting it says nothing about the device.
void LineWindow::setOutput(ModemLine line, bool raised) {
    const QString name = line == ModemLine::Dtr ? QStringLiteral("DTR") : QStringLiteral("RTS");
    const bool set = m_port.setModemLine(line, raised);
    if (!m_port.isOpen())
        showModemNote(name + QStringLiteral(" will be ") + outputState(raised) +
                      QStringLiteral(" when the port opens"));
    else if (!set)
        showModemNote(QStringLiteral("The device on ") + portName(m_port) +
                      QStringLiteral(" has no ") + name + QStringLiteral(" line to set"));
    else
        showModemNote(name + QStringLiteral(" ") + outputState(raised));
    // The click has already flipped the check box; this puts it back to what the port holds.
    refresh();
}

// A pulse is relative to the present state: with DTR raised and 100 ms chosen, DTR is lowered now
// and raised again 100 ms later. Failures are thrown before a timer is started.
void LineWindow::pulse(ModemLine line) {
    const QString name = line == ModemLine::Dtr ? QStringLiteral("DTR") : QStringLiteral("RTS");
    if (!m_port.isOpen())
        throw ECommsError("The port is closed: there is no " + name.toStdString() + " to pulse");
    const bool held = m_port.modemLine(line);
    if (!m_port.setModemLine(line, !held)) {
        (void)m_port.setModemLine(line, held); // the choice stays as it was
        throw ECommsError("The device on " + m_port.CommName() + " has no " + name.toStdString() +
                          " line to pulse");
    }
    // Read once, so that editing the length during a pulse changes neither its end nor its note.
    const int ms = m_pulseMs->value();
    QPushButton *pulser = line == ModemLine::Dtr ? m_pulseDtr : m_pulseRts;
    pulser->setEnabled(false);
    showModemNote(name + QStringLiteral(" ") + outputState(!held) +
                  QStringLiteral(" for %1 ms").arg(ms));
    // A coarse Qt timer may be off by about 5 percent, as much as 500 ms on the longest pulse of
    // 10000 ms, so a precise one is asked for. held is captured by value: the line returns to its
    // state before the pulse, not to the opposite of whatever it is by then.
    QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, line, held, pulser, name] {
        (void)m_port.setModemLine(line, held);
        // The refresh() below has the last word on the RTS button: it disables it again if RTS/CTS
        // was chosen during the pulse.
        pulser->setEnabled(true);
        showModemNote(name + QStringLiteral(" ") + outputState(held) + QStringLiteral(" again"));
        refresh();
    });
    refresh();
}

// The break is switched on here and off by a timer, so the window stays responsive meanwhile. Both
// failures are thrown before the button is disabled, which leaves it ready for another try.
void LineWindow::sendBreak() {
    if (!m_port.isOpen())
        throw ECommsError("The port is closed: there is no line to send a break on");
    if (!m_port.setBreak(true))
        throw ECommsError("The device on " + m_port.CommName() + " refused the break");
    const int ms = m_breakMs->value();
    // Disabled until the break ends, because the timer of a first break would cut a second,
    // overlapping one short.
    m_break->setEnabled(false);
    showModemNote(QStringLiteral("Break for %1 ms").arg(ms));
    QTimer::singleShot(ms, Qt::PreciseTimer, this, [this] {
        (void)m_port.setBreak(false);
        m_break->setEnabled(true);
        showModemNote(QStringLiteral("Break ended"));
    });
}

// One label serves pulses, breaks and the check boxes, so each note replaces the last, even one
// from an action still running.
void LineWindow::showModemNote(const QString &note) {
    m_modemNote->setText(note);
}
