// "Record raw...": every received byte into a file of the user's choosing, with its timing file.
#pragma once

#include "app/kit/txlink.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class RawCapture;
class SaveDialog;

class RecordRawWindow : public QWidget {
    Q_OBJECT
public:
    // The receive path feeds the capture; the window starts, stops and watches it.
    RecordRawWindow(RawCapture &capture, Notify notify, QWidget *parent = nullptr);

    QLineEdit *m_path = nullptr;
    QPushButton *m_browse = nullptr;
    QLabel *m_timingPath = nullptr;
    QPushButton *m_startStop = nullptr;
    QLabel *m_status = nullptr;
    SaveDialog *m_dialog = nullptr;

    void startStopClick();
    // Writes what is buffered, and says how far the recording is or why it stopped.
    void watch();

private:
    void showState();

    RawCapture &m_capture;
    Notify m_notify;
    QTimer *m_watch = nullptr;
    bool m_failureTold = false;
};
