// The record window's controls, and the flush that keeps a recording's loss small.
#include "app/recordraw/recordrawwindow.h"

#include "app/kit/errorbox.h"
#include "app/kit/localetext.h"
#include "app/kit/savedialog.h"
#include "core/rawtiming.h"
#include "sys/rawcapture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// What a crash or a power cut could take: the buffer is written at least this often.
constexpr int kFlushMs = 500;
} // namespace

// The capture is held by reference and must outlive the window. The window keeps no recording flag
// of its own: the button, the timer and the texts all go by what the capture reports, so a
// recording that ends by itself is shown correctly too.
RecordRawWindow::RecordRawWindow(RawCapture &capture, Notify notify, QWidget *parent)
    : QWidget(parent, Qt::Window), m_capture(capture), m_notify(std::move(notify)) {
    setObjectName(QStringLiteral("RecordRawWindow"));
    setWindowTitle(QStringLiteral("Record raw"));

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("CapturePath"));
    m_path->setAccessibleName(QStringLiteral("Capture file"));
    // The proposed name carries the local time to the second at which the window was built; it is
    // not renewed for a second recording from the same window.
    m_path->setText(QDir::toNativeSeparators(QDir::home().filePath(
        QStringLiteral("kestrum-%1.raw")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))))));
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    m_browse->setObjectName(QStringLiteral("BrowseCapture"));
    m_browse->setAccessibleDescription(QStringLiteral("Choose the capture file"));
    m_dialog = new SaveDialog(this, QStringLiteral("CaptureDialog"),
                              QStringLiteral("Raw captures (*.raw);;All files (*)"));
    m_timingPath = new QLabel(this);
    m_timingPath->setObjectName(QStringLiteral("TimingPath"));
    m_timingPath->setAccessibleDescription(QStringLiteral("Timing file"));
    m_timingPath->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Created without a caption; showState() at the end of the constructor sets it, and later
    // switches it between start and stop.
    m_startStop = new QPushButton(this);
    m_startStop->setObjectName(QStringLiteral("StartStopRecording"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("RecordStatus"));
    m_status->setAccessibleDescription(QStringLiteral("Recording status"));
    m_status->setWordWrap(true);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);
    auto *form = new QFormLayout;
    auto *pathLabel = new QLabel(QStringLiteral("&Capture file:"), this);
    pathLabel->setBuddy(m_path);
    form->addRow(pathLabel, pathRow);
    form->addRow(new QLabel(QStringLiteral("Timing file:"), this), m_timingPath);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_startStop, 0, Qt::AlignLeft);
    layout->addWidget(m_status);
    layout->addStretch(1);
    resize(560, 160);

    m_watch = new QTimer(this);
    m_watch->setInterval(kFlushMs);
    connect(m_watch, &QTimer::timeout, this, [this] { watch(); });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // The dialog starts from what the field holds, and only an accepted choice replaces
            // it. Setting the text fires textChanged, which brings the timing file's name up to
            // date.
            m_dialog->setFileName(m_path->text());
            if (m_dialog->Execute())
                m_path->setText(QDir::toNativeSeparators(m_dialog->fileName()));
        });
    });
    // Follows every edit, typed or set by code, so the timing file's name always matches the
    // field. showState() must not set the field's text itself, or it would call itself through
    // this signal.
    connect(m_path, &QLineEdit::textChanged, this, [this] { showState(); });
    connect(m_startStop, &QPushButton::clicked, this,
            [this] { Guarded([this] { startStopClick(); }); });
    showState();
}

// Starts or stops depending on the capture's state, not on the button's caption. An empty path is
// refused before the capture is touched.
void RecordRawWindow::startStopClick() {
    if (m_capture.recording()) {
        m_capture.stop();
        // The timer is stopped and watch() is run once by hand, so a failure that came up by the
        // end of the recording is still told and the final counts are shown.
        m_watch->stop();
        watch();
        return;
    }
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        m_status->setText(QStringLiteral("Choose a capture file first."));
        return;
    }
    // Cleared before the start, so a failure of the new recording is told even if the previous one
    // failed as well.
    m_failureTold = false;
    m_capture.start(QFile::encodeName(QDir::fromNativeSeparators(path)).toStdString());
    // Runs even if the capture did not get going: the first tick then finds it not recording,
    // stops the timer and tells the failure, if there is one.
    m_watch->start();
    showState();
}

// Flushes first, so a write that fails in this pass can be told and shown in the same pass. It is
// called by the timer and directly after a stop.
void RecordRawWindow::watch() {
    m_capture.flush();
    if (!m_capture.recording())
        m_watch->stop();
    // The capture keeps its failure text, so the flag limits the notice to one for each start. It
    // is set before the call, so that another pass during the notice would not repeat it.
    if (!m_capture.failure().empty() && !m_failureTold) {
        m_failureTold = true;
        m_notify(fromLocaleBytes(m_capture.failure()));
    }
    showState();
}

// Works everything out anew from the capture and the path field, so it can be called after any
// change and in any state.
void RecordRawWindow::showState() {
    const bool recording = m_capture.recording();
    m_startStop->setText(recording ? QStringLiteral("&Stop recording")
                                   : QStringLiteral("&Start recording"));
    m_path->setReadOnly(recording);
    m_browse->setEnabled(!recording);
    // While recording, the capture's own path counts; otherwise the field's, so the timing file's
    // name shows what a start would use.
    const QString path = recording ? QFile::decodeName(m_capture.path().c_str())
                                   : QDir::fromNativeSeparators(m_path->text().trimmed());
    // An empty path gives an empty label instead of a timing name made from nothing.
    m_timingPath->setText(path.isEmpty()
                              ? QString()
                              : QDir::toNativeSeparators(QFile::decodeName(
                                    TimingPathFor(QFile::encodeName(path).toStdString()).c_str())));
    const QLocale locale;
    const QString amount = QStringLiteral("%1 bytes in %2 chunks")
                               .arg(locale.toString(static_cast<qulonglong>(m_capture.bytes())),
                                    locale.toString(static_cast<qulonglong>(m_capture.chunks())));
    // The order matters: a capture that failed may still have a path, so the failure is tested
    // before the path, or the line would report a finished recording.
    if (recording)
        m_status->setText(QStringLiteral("Recording: %1.").arg(amount));
    else if (!m_capture.failure().empty())
        m_status->setText(fromLocaleBytes(m_capture.failure()));
    else if (!m_capture.path().empty())
        m_status->setText(QStringLiteral("Recorded %1 to \"%2\".")
                              .arg(amount, QDir::toNativeSeparators(
                                               QFile::decodeName(m_capture.path().c_str()))));
    else
        m_status->setText(QStringLiteral("Not recording."));
}
