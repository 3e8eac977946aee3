// The send file window: the file cut into pieces, queued a little ahead of the line so that a
// pause or a cancel takes effect on the wire, and the count of what really went out.
#include "app/sendfile/sendfilewindow.h"

#include "app/kit/errorbox.h"
#include "app/kit/opendialog.h"
#include "app/kit/userfiles.h"

#include <QButtonGroup>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Runs a send as a set of states stepped by a short timer. sendClick loads the file, cuts it into
// pieces, resets the counters and starts the timer. Each tick then looks for a closed port, a
// finish or cancel, and a pause, in that order, before queueMore hands further bytes to the link.
// Progress and outcomes rest on wentOut, the bytes written since the start, and not on what was
// merely queued. A send is running as long as m_pieces is not empty, and end clears it.
constexpr int kTickMs = 2;
// Keeps the figures readable and the redraws few, as ticks come far more often than this.
constexpr std::int64_t kShowEveryMs = 100;
// A queue that stays without room this long, with the port open, has lost its device.
constexpr std::int64_t kNoRoomMs = 1000;

// Queued ahead of the line: about a quarter second of it, so that a pause falls between the
// right bytes and a cancel stops the line soon.
std::uint64_t lookahead(std::uint32_t baud) {
    // Ten line bits are reckoned per byte. At 115200 baud that is 11520 bytes a second and 2880
    // ahead; at 9600 the result is 240, which the lower bound raises to 1024.
    return std::clamp<std::uint64_t>(std::uint64_t{baud} / 10 / 4, 1024, 256 * 1024);
}

QString count(std::uint64_t bytes) {
    return QLocale().toString(static_cast<qulonglong>(bytes));
}

QString duration(std::int64_t ms) {
    // Rounds up to whole seconds, so 1 ms shows as 0:01 and 59001 ms as 1:00; only zero shows as
    // 0:00.
    const std::int64_t s = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

SendFileWindow::SendFileWindow(TxLink link, Notify notify, QWidget *parent)
    : QWidget(parent, Qt::Window), m_link(std::move(link)), m_notify(std::move(notify)) {
    setObjectName(QStringLiteral("SendFileWindow"));
    setWindowTitle(QStringLiteral("Send file"));

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("SendPath"));
    m_path->setAccessibleName(QStringLiteral("File to send"));
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    m_browse->setObjectName(QStringLiteral("BrowseSend"));
    m_browse->setAccessibleDescription(QStringLiteral("Choose the file to send"));
    m_noPause = new QRadioButton(QStringLiteral("&No pause"), this);
    m_noPause->setObjectName(QStringLiteral("NoPause"));
    m_perLine = new QRadioButton(QStringLiteral("Pause after each &line"), this);
    m_perLine->setObjectName(QStringLiteral("PausePerLine"));
    m_perChunk = new QRadioButton(QStringLiteral("Pause after each &chunk of"), this);
    m_perChunk->setObjectName(QStringLiteral("PausePerChunk"));
    // The group keeps the three choices exclusive, whichever parent the layouts give the buttons.
    auto *group = new QButtonGroup(this);
    for (QRadioButton *b : {m_noPause, m_perLine, m_perChunk})
        group->addButton(b);
    m_noPause->setChecked(true);
    m_chunkSize = new QSpinBox(this);
    m_chunkSize->setObjectName(QStringLiteral("PauseChunkSize"));
    m_chunkSize->setAccessibleName(QStringLiteral("Chunk size in bytes"));
    m_chunkSize->setRange(1, static_cast<int>(kSendPieceMax));
    m_chunkSize->setValue(64);
    m_pauseLength = new QSpinBox(this);
    m_pauseLength->setObjectName(QStringLiteral("PauseMs"));
    m_pauseLength->setAccessibleName(QStringLiteral("Pause in ms"));
    m_pauseLength->setRange(0, 60000);
    m_pauseLength->setValue(20);
    m_send = new QPushButton(QStringLiteral("&Send"), this);
    m_send->setObjectName(QStringLiteral("SendFile"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelSend"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("SendProgress"));
    m_progress->setAccessibleName(QStringLiteral("Send progress"));
    // Progress is set in thousandths of the file, so the bar's int range does not depend on the
    // file size.
    m_progress->setRange(0, 1000);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("SendPosition"));
    m_position->setAccessibleDescription(QStringLiteral("Bytes sent and time left"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("SendStatus"));
    m_status->setAccessibleDescription(QStringLiteral("Send status"));
    m_status->setWordWrap(true);

    auto *pathRow = new QHBoxLayout;
    auto *pathLabel = new QLabel(QStringLiteral("&File:"), this);
    pathLabel->setBuddy(m_path);
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);
    auto *pauseBox = new QGroupBox(QStringLiteral("Pacing"), this);
    auto *pauseLayout = new QVBoxLayout(pauseBox);
    pauseLayout->addWidget(m_noPause);
    pauseLayout->addWidget(m_perLine);
    auto *chunkRow = new QHBoxLayout;
    chunkRow->addWidget(m_perChunk);
    chunkRow->addWidget(m_chunkSize);
    chunkRow->addWidget(new QLabel(QStringLiteral("bytes"), this));
    chunkRow->addStretch(1);
    pauseLayout->addLayout(chunkRow);
    auto *pauseRow = new QHBoxLayout;
    auto *pauseLabel = new QLabel(QStringLiteral("&Pause:"), this);
    pauseLabel->setBuddy(m_pauseLength);
    pauseRow->addWidget(pauseLabel);
    pauseRow->addWidget(m_pauseLength);
    pauseRow->addWidget(new QLabel(QStringLiteral("ms"), this));
    pauseRow->addStretch(1);
    pauseLayout->addLayout(pauseRow);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addWidget(pauseBox);
    layout->addLayout(buttons);
    layout->addWidget(m_progress);
    layout->addWidget(m_position);
    layout->addWidget(m_status);
    layout->addStretch(1);
    resize(520, 340);

    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, [this] { Guarded([this] { tick(); }); });
    // When no file is chosen, the path stays as it was.
    connect(m_browse, &QPushButton::clicked, this, [this] {
        if (const auto chosen = ChooseFileToOpen(this, QStringLiteral("Send file")))
            m_path->setText(QDir::toNativeSeparators(*chosen));
    });
    connect(m_send, &QPushButton::clicked, this, [this] { Guarded([this] { sendClick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    // No send is running yet, so this only puts the buttons and the path field into their idle
    // state.
    showProgress(true);
}

void SendFileWindow::sendClick() {
    if (sending())
        return;
    if (!m_link.isOpen()) {
        m_status->setText(QStringLiteral("The port is closed."));
        return;
    }
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        m_status->setText(QStringLiteral("Choose a file first."));
        return;
    }
    // The pieces are offsets into these bytes, so the buffer must stay unchanged until end clears
    // both.
    m_bytes = ReadWholeFile(QDir::fromNativeSeparators(path));
    const SendPause pause = m_perLine->isChecked()    ? SendPause::PerLine
                            : m_perChunk->isChecked() ? SendPause::PerChunk
                                                      : SendPause::None;
    m_pieces = PlanSend(m_bytes, pause, static_cast<std::size_t>(m_chunkSize->value()));
    // An empty plan leaves sending() false, so returning here needs no clean-up.
    if (m_pieces.empty()) {
        m_status->setText(QStringLiteral("The file is empty."));
        return;
    }
    // Taken once at the start: changing the box during a send has no effect on it.
    m_pauseMs = pause == SendPause::None ? 0 : m_pauseLength->value();
    m_pauses = static_cast<std::uint64_t>(std::count_if(
        m_pieces.begin(), m_pieces.end(), [](const SendPiece &p) { return p.pauseAfter; }));
    m_piece = m_pieceQueued = 0;
    m_queued = m_pausesDone = 0;
    // The link's count is a running total, so this baseline keeps earlier traffic out of the
    // send's figures.
    m_writtenAtStart = m_link.written();
    m_drainBeforePause = m_cancelling = false;
    m_pauseUntil.reset();
    m_noRoomSince.reset();
    m_clock.start();
    // Far enough in the past that the first unforced showProgress passes its 100 ms limit while
    // the clock still reads about zero.
    m_shownAt = -1000;
    m_status->setText(QStringLiteral("Sending."));
    m_timer->start();
    // The first bytes are queued at once instead of one interval later. The state above must be
    // complete by then, since tick may already end the send.
    tick();
}

void SendFileWindow::cancelClick() {
    if (!sending() || m_cancelling)
        return;
    // What is queued still goes out: the count then tells what reached the line.
    m_cancelling = true;
    m_status->setText(QStringLiteral("Cancelling: the bytes already queued go out first."));
}

std::uint64_t SendFileWindow::wentOut() const {
    // The cap keeps later writes by others out of the count. With 300 bytes queued and the link's
    // total up by 400, the result is 300. It also keeps the unsigned subtraction of this result
    // from m_queued from wrapping.
    return std::min(m_link.written() - m_writtenAtStart, m_queued);
}

void SendFileWindow::tick() {
    // Comes before the waits below, because they end only when more bytes are written, and a
    // closed port would leave them waiting.
    if (!m_link.isOpen()) {
        end(QStringLiteral("Stopped: the port was closed after %1 of %2 bytes went out.")
                .arg(count(wentOut()), count(m_bytes.size())),
            true);
        return;
    }
    // Coming before the pause checks, this lets a cancel cut a pause short and skips a pause asked
    // for after the last piece. The send ends only when the line has caught up with the queue.
    if (m_cancelling || m_piece == m_pieces.size()) {
        if (wentOut() == m_queued)
            end(m_cancelling ? QStringLiteral("Cancelled: %1 of %2 bytes went out.")
                                   .arg(count(m_queued), count(m_bytes.size()))
                             : QStringLiteral("Sent %1 bytes in %2.")
                                   .arg(count(m_queued), duration(m_clock.elapsed())),
                m_cancelling);
        else
            showProgress(false);
        return;
    }
    if (m_drainBeforePause) {
        // The pause belongs between bytes on the line, not in the queue.
        if (wentOut() < m_queued) {
            showProgress(false);
            return;
        }
        m_drainBeforePause = false;
        // The pause counts from the tick that sees the queue drained. If that is at 150 ms with a
        // pause of 20, queueing resumes at the first tick from 170 on.
        m_pauseUntil = m_clock.elapsed() + m_pauseMs;
    }
    if (m_pauseUntil) {
        if (m_clock.elapsed() < *m_pauseUntil) {
            showProgress(false);
            return;
        }
        m_pauseUntil.reset();
        // Counted only when it is over, so the time left includes the whole of a pause still
        // running.
        ++m_pausesDone;
    }
    queueMore();
    showProgress(false);
}

void SendFileWindow::queueMore() {
    // Read on each call, so a change of line speed alters the lookahead from the next tick.
    const std::uint64_t ahead = lookahead(m_link.baud());
    while (m_piece < m_pieces.size()) {
        const SendPiece &piece = m_pieces[m_piece];
        const std::uint64_t inFlight = m_queued - wentOut();
        const std::size_t room = m_link.room();
        if (room == 0) {
            // Only a failed write leaves no room while this send keeps so little queued.
            if (!m_noRoomSince)
                m_noRoomSince = m_clock.elapsed();
            else if (m_clock.elapsed() - *m_noRoomSince >= kNoRoomMs)
                end(QStringLiteral("Stopped: the port takes no more bytes (has the device gone?) "
                                   "after %1 of %2 bytes went out.")
                        .arg(count(wentOut()), count(m_bytes.size())),
                    true);
            // Leave at once: end has cleared m_pieces, and piece refers into it.
            return;
        }
        // Any room restarts the wait, so only an unbroken second without room stops the send.
        m_noRoomSince.reset();
        // Also guards the subtraction below, which would wrap if more were in flight than the
        // lookahead allows.
        if (inFlight >= ahead)
            return;
        // The smallest of three limits. With 3000 bytes left in the piece, 2880 allowed ahead,
        // 2000 in flight and room for 4096, it sends 880.
        const std::size_t length = static_cast<std::size_t>(
            std::min<std::uint64_t>({piece.length - m_pieceQueued, ahead - inFlight, room}));
        if (!m_link.send(std::string_view(m_bytes).substr(piece.offset + m_pieceQueued, length)))
            return; // the next tick finds the port closed, or no room
        // The counters move only after the link has accepted the bytes, so a refused chunk is
        // tried again from the same offset.
        m_queued += length;
        m_pieceQueued += length;
        if (m_pieceQueued < piece.length)
            continue;
        ++m_piece;
        m_pieceQueued = 0;
        if (piece.pauseAfter) {
            if (m_pauseMs > 0) {
                // Stops the queueing here, so no byte of the next piece gets out before the pause.
                m_drainBeforePause = true;
                return;
            }
            // A pause of zero length is counted as done right away, and the queue runs on without
            // draining.
            ++m_pausesDone;
        }
    }
}

void SendFileWindow::end(const QString &outcome, bool notify) {
    m_timer->stop();
    // Shows the final count, so it must run while the pieces and bytes are still there.
    showProgress(true);
    m_pieces.clear();
    m_bytes.clear();
    m_status->setText(outcome);
    // With the pieces cleared, this second call sees no send and enables the controls again.
    showProgress(true);
    // Comes last, so the callback finds the window idle. A completed send passes false; cancelled
    // and stopped ones pass true.
    if (notify)
        m_notify(outcome);
}

void SendFileWindow::showProgress(bool now) {
    const bool active = sending();
    m_send->setEnabled(!active);
    m_cancel->setEnabled(active && !m_cancelling);
    m_path->setReadOnly(active);
    m_browse->setEnabled(!active);
    if (!active)
        return;
    // Only the figures below are held to the 100 ms limit; the buttons above are set on every
    // call.
    if (!now && m_clock.elapsed() - m_shownAt < kShowEveryMs)
        return;
    m_shownAt = m_clock.elapsed();
    const std::uint64_t out = wentOut();
    // For 2500 of 10000 bytes this gives 250. The division needs m_bytes to be filled, which is
    // why an idle window returns above.
    m_progress->setValue(static_cast<int>(out * 1000 / m_bytes.size()));
    const std::int64_t left =
        SendMsLeft(m_bytes.size() - out, m_pauses - m_pausesDone, m_pauseMs, m_link.baud());
    m_position->setText(QStringLiteral("%1 of %2 bytes, %3 left")
                            .arg(count(out), count(m_bytes.size()), duration(left)));
}
