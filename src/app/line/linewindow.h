// The line settings window: the port's speed, framing and flow control, its modem lines by
// hand, and its input lines, live while shown.
#pragma once

#include "port/linesettings.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TComm;

class LineWindow : public QWidget {
    Q_OBJECT
public:
    // Works on port, which outlives the window.
    explicit LineWindow(TComm &port, QWidget *parent = nullptr);
    ~LineWindow() override;

    // The controls from the port's state; four times a second while shown, so a speed set
    // elsewhere (the speed list at Open, the console's restore) shows here too.
    void refresh();

signals:
    // The user set the line (taken by the device, or stored for the next open while closed);
    // speedChosen when the speed itself was the change.
    void lineChanged(const LineSettings &line, bool speedChosen);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildLineControls();
    void buildModemControls();
    // The line as the controls say, with the speed typed or the port's own.
    void applyFraming();
    void applySpeed();
    void apply(const LineSettings &line, bool speedChosen);
    void setOutput(ModemLine line, bool raised);
    void pulse(ModemLine line);
    void sendBreak();
    void showModemNote(const QString &note);
    void showLine(const LineSettings &line);

    TComm &m_port;
    QComboBox *m_speed = nullptr;
    QComboBox *m_dataBits = nullptr;
    QComboBox *m_parity = nullptr;
    QComboBox *m_stopBits = nullptr;
    QComboBox *m_flow = nullptr;
    QCheckBox *m_dtr = nullptr;
    QCheckBox *m_rts = nullptr;
    QSpinBox *m_pulseMs = nullptr;
    QPushButton *m_pulseDtr = nullptr;
    QPushButton *m_pulseRts = nullptr;
    QSpinBox *m_breakMs = nullptr;
    QPushButton *m_break = nullptr;
    QLabel *m_inputs[4] = {}; // CTS, DSR, DCD, RI
    QLabel *m_modemNote = nullptr;
    QTimer *m_refresh = nullptr;
    std::optional<LineSettings> m_shown; // what the controls show
};
