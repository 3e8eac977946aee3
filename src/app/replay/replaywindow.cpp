// The replay window: choosing the capture and its pace, and feeding its chunks when due.
#include "app/replay/replaywindow.h"

#include "app/kit/errorbox.h"
#include "app/kit/localetext.h"
#include "app/kit/opendialog.h"
#include "app/kit/userfiles.h"
#include "core/rawtiming.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// One turn of the event loop feeds at most this long, so the window stays usable meanwhile.
constexpr qint64 kTurnBudgetMs = 8;
// Chunks handed over in one receive() call. The turn's time is checked only between batches, so a
// larger number makes a turn overrun its budget further.
constexpr std::size_t kBatchChunks = 64;
constexpr qint64 kShowEveryMs = 100;

// Minutes are not folded into hours: 754321 ms gives 12:34.321, and one hour gives 60:00.000.
QString clockText(std::int64_t ms) {
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// Turns the path as shown, with native separators, into the bytes the file system functions
// expect.
std::string fileBytes(const QString &path) {
    return QFile::encodeName(QDir::fromNativeSeparators(path)).toStdString();
}

} // namespace

// Builds the controls around one piece of state: a replay is active exactly while m_plan is not
// empty. startClick() fills the plan, tick() feeds its chunks and sets the timer again for the
// next ones, and finish() empties it, whether the replay ran out, was stopped or the port was
// opened.
ReplayWindow::ReplayWindow(ReplayTarget target, Notify notify, QWidget *parent)
    : QWidget(parent, Qt::Window), m_target(std::move(target)), m_notify(std::move(notify)) {
    setObjectName(QStringLiteral("ReplayWindow"));
    setWindowTitle(QStringLiteral("Replay capture"));

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("ReplayPath"));
    m_path->setAccessibleName(QStringLiteral("Capture to replay"));
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    m_browse->setObjectName(QStringLiteral("BrowseReplay"));
    m_browse->setAccessibleDescription(QStringLiteral("Choose the capture to replay"));
    m_timingState = new QLabel(this);
    m_timingState->setObjectName(QStringLiteral("TimingState"));
    m_timingState->setAccessibleDescription(QStringLiteral("Timing file"));
    m_timingState->setWordWrap(true);

    m_asRecorded = new QRadioButton(QStringLiteral("As &recorded (timing file)"), this);
    m_asRecorded->setObjectName(QStringLiteral("PaceAsRecorded"));
    m_atSpeed = new QRadioButton(QStringLiteral("At line s&peed"), this);
    m_atSpeed->setObjectName(QStringLiteral("PaceAtSpeed"));
    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("ReplaySpeed"));
    m_speed->setAccessibleName(QStringLiteral("Replay line speed in bit/s"));
    for (const char *speed : {"2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400",
                              "460800", "921600"})
        m_speed->addItem(QString::fromLatin1(speed));
    // Must follow the filling of the list, since a box that cannot be edited only accepts a text
    // among its entries. For the same reason the text read at the start always parses as a number.
    m_speed->setCurrentText(QStringLiteral("115200"));
    m_fast = new QRadioButton(QStringLiteral("As &fast as possible"), this);
    m_fast->setObjectName(QStringLiteral("PaceFast"));
    // The group makes the three exclusive by itself, without depending on which widget the layouts
    // make their parent.
    auto *paces = new QButtonGroup(this);
    for (QRadioButton *pace : {m_asRecorded, m_atSpeed, m_fast})
        paces->addButton(pace);
    // The pace that needs no timing file is the starting point; checkTiming() moves to the
    // recorded pace when there is timing to follow.
    m_atSpeed->setChecked(true);

    m_start = new QPushButton(QStringLiteral("&Start"), this);
    m_start->setObjectName(QStringLiteral("StartReplay"));
    m_pause = new QPushButton(QStringLiteral("Pause"), this);
    m_pause->setObjectName(QStringLiteral("PauseReplay"));
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("StopReplay"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ReplayProgress"));
    m_progress->setAccessibleName(QStringLiteral("Replay progress"));
    // Progress is counted in thousandths, so the bar's range does not depend on the capture's
    // size.
    m_progress->setRange(0, 1000);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("ReplayPosition"));
    m_position->setAccessibleDescription(QStringLiteral("Replay position"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ReplayStatus"));
    m_status->setAccessibleDescription(QStringLiteral("Replay status"));
    m_status->setWordWrap(true);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);
    auto *form = new QFormLayout;
    auto *pathLabel = new QLabel(QStringLiteral("&Capture:"), this);
    pathLabel->setBuddy(m_path);
    form->addRow(pathLabel, pathRow);
    form->addRow(new QLabel(QStringLiteral("Timing:"), this), m_timingState);
    auto *paceBox = new QGroupBox(QStringLiteral("Pace"), this);
    auto *paceLayout = new QVBoxLayout(paceBox);
    paceLayout->addWidget(m_asRecorded);
    auto *speedRow = new QHBoxLayout;
    speedRow->addWidget(m_atSpeed);
    speedRow->addWidget(m_speed);
    speedRow->addWidget(new QLabel(QStringLiteral("bit/s"), this));
    speedRow->addStretch(1);
    paceLayout->addLayout(speedRow);
    paceLayout->addWidget(m_fast);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_pause);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(paceBox);
    layout->addLayout(buttons);
    layout->addWidget(m_progress);
    layout->addWidget(m_position);
    layout->addWidget(m_status);
    layout->addStretch(1);
    resize(520, 320);

    m_timer = new QTimer(this);
    // Single shot, because each tick works out its own wait until the next chunk. Precise, because
    // Qt's default coarse timers may be off by some percent, which would blur the recorded
    // spacing.
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { Guarded([this] { tick(); }); });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        if (const auto chosen = ChooseFileToOpen(this, QStringLiteral("Replay capture"))) {
            // Setting the text from code does not emit editingFinished, so the timing has to be
            // checked explicitly here.
            m_path->setText(QDir::toNativeSeparators(*chosen));
            Guarded([this] { checkTiming(true); });
        }
    });
    // Waits for Enter or the loss of focus rather than reacting to each key, as the check reads
    // the timing file from disk.
    connect(m_path, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { checkTiming(true); }); });
    connect(m_start, &QPushButton::clicked, this, [this] { Guarded([this] { startClick(); }); });
    connect(m_pause, &QPushButton::clicked, this, [this] { pauseClick(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { stopClick(); });
    // With the path still empty, this sets the prompt and disables the recorded pace;
    // showProgress() then puts the buttons into their idle state.
    checkTiming(true);
    showProgress();
}

ReplayWindow::~ReplayWindow() {
    // QWidget's own destructor hides the field, whose focus-out would read members gone by then.
    disconnect(m_path, nullptr, this, nullptr);
}

// Looks for the timing file belonging to the path and leaves its entries in m_timing. They are
// cleared first, so every outcome other than a matching file leaves none. choosePace is true after
// the path was set, which selects the recorded pace if possible, and false at a start, so that the
// user's own choice of pace stands.
void ReplayWindow::checkTiming(bool choosePace) {
    m_timing.clear();
    const QString path = m_path->text().trimmed();
    QString state;
    if (path.isEmpty()) {
        state = QStringLiteral("Choose a capture.");
    } else {
        const QString timingPath = QFile::decodeName(TimingPathFor(fileBytes(path)).c_str());
        const QFileInfo capture(QDir::fromNativeSeparators(path));
        if (!capture.isFile()) {
            state = QStringLiteral("No capture at \"%1\".").arg(path);
        } else if (!QFile::exists(timingPath)) {
            state = QStringLiteral("No timing file \"%1\" beside it: replay at a line speed or "
                                   "as fast as possible.")
                        .arg(QDir::toNativeSeparators(timingPath));
        } else {
            // The capture's size goes into the parsing, so a timing file made for a different
            // length can be told apart as a mismatch.
            const TimingParse parsed =
                ParseTiming(ReadWholeFile(timingPath), static_cast<std::uint64_t>(capture.size()));
            if (!parsed.error.empty()) {
                state = QStringLiteral("The timing file does not match the capture: %1.")
                            .arg(fromLocaleBytes(parsed.error));
                // The exchange stores this timing path and returns the one told last, so checking
                // the same file repeatedly gives one notice. The label shows the mismatch every
                // time.
                if (std::exchange(m_mismatchTold, timingPath) != timingPath)
                    m_notify(
                        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(timingPath), state));
            } else {
                m_timing = parsed.entries;
                // From the first chunk to the last; a single chunk gives a span of 0.
                const std::int64_t span =
                    m_timing.empty() ? 0 : m_timing.back().utcMs - m_timing.front().utcMs;
                state = QStringLiteral("%1 chunks over %2, from %3.")
                            .arg(QLocale().toString(static_cast<qulonglong>(m_timing.size())),
                                 clockText(span),
                                 m_timing.empty()
                                     ? QStringLiteral("-")
                                     : QString::fromStdString(IsoUtcMs(m_timing.front().utcMs)));
            }
        }
    }
    m_timingState->setText(state);
    m_asRecorded->setEnabled(!m_timing.empty());
    // Disabling a radio button does not uncheck it, so a recorded pace that is no longer possible
    // is moved to the line speed here.
    if (m_timing.empty() && m_asRecorded->isChecked())
        m_atSpeed->setChecked(true);
    else if (!m_timing.empty() && choosePace)
        m_asRecorded->setChecked(true);
}

// Does nothing while a replay is active. Everything that can refuse the start comes before the
// counters and clocks are reset, and the plan is filled only once the capture is in memory.
void ReplayWindow::startClick() {
    if (!m_plan.empty())
        return;
    if (m_target.portOpen()) {
        m_status->setText(QStringLiteral("Close the port first: a replay comes in as if from "
                                         "the port."));
        return;
    }
    // The files may have changed since the path was entered, so the timing is read again; false
    // keeps the chosen pace if it is still possible.
    checkTiming(false);
    if (m_path->text().trimmed().isEmpty())
        return;
    // The whole capture is held in memory, and the chunks fed later are views into it, so it must
    // not be replaced while a plan is active.
    m_capture = ReadWholeFile(QDir::fromNativeSeparators(m_path->text().trimmed()));
    // The timing was read against the file's size before; a file changed since must not be
    // replayed with it.
    if (!m_timing.empty() && m_timing.back().offset + m_timing.back().length != m_capture.size()) {
        m_timing.clear();
        m_timingState->setText(QStringLiteral("The capture changed while it was read."));
    }
    // checkTiming() has already left the recorded pace if there was no timing, so this catches the
    // case where the size test just above dropped it. The start is refused rather than silently
    // run at another pace.
    if (m_asRecorded->isChecked() && m_timing.empty()) {
        m_status->setText(QStringLiteral("No matching timing file: choose a line speed or as fast "
                                         "as possible."));
        return;
    }
    // All three give a list of chunks with offset, length and due time. When there is timing,
    // showProgress() reads m_timing at the fast plan's index, so that plan must keep one chunk for
    // each entry.
    if (m_asRecorded->isChecked())
        m_plan = PlanTimedReplay(m_timing);
    else if (m_atSpeed->isChecked())
        m_plan = PlanReplayAtSpeed(m_capture.size(), m_speed->currentText().toUInt());
    else
        m_plan = PlanFastReplay(m_timing, m_capture.size());
    // Fixed for the whole run, so switching the radio buttons during a replay does not change how
    // it is fed.
    m_paced = !m_fast->isChecked();
    if (m_plan.empty()) {
        m_status->setText(QStringLiteral("The capture is empty."));
        return;
    }
    m_next = 0;
    m_paused = false;
    // Time played is this sum plus the running clock. Both start from zero here, and the first
    // chunks are fed from the event loop, after the click has been handled.
    m_elapsedBefore = 0;
    m_clock.start();
    m_shown.start();
    m_status->setText(QStringLiteral("Replaying."));
    m_timer->start(0);
    showProgress();
}

void ReplayWindow::pauseClick() {
    if (m_plan.empty())
        return;
    // Resuming restarts the clock but keeps the sum: paused at 3000 ms and resumed a minute later,
    // the replay goes on at 3000, and the chunks that follow keep their spacing.
    if (m_paused) {
        m_paused = false;
        m_clock.start();
        m_status->setText(QStringLiteral("Replaying."));
        m_timer->start(0);
    } else {
        // Has to be read before m_paused is set: once paused, elapsedMs() returns only the old
        // sum, and the time since the last start would be lost.
        m_elapsedBefore = elapsedMs();
        m_paused = true;
        m_timer->stop();
        m_status->setText(QStringLiteral("Paused."));
    }
    showProgress();
}

void ReplayWindow::stopClick() {
    if (!m_plan.empty())
        finish(QStringLiteral("Stopped"));
}

// Replay time without the pauses, on the same scale as the chunks' dueMs.
std::int64_t ReplayWindow::elapsedMs() const {
    return m_paused ? m_elapsedBefore : m_elapsedBefore + m_clock.elapsed();
}

// One turn of the replay: feed what is due within the time budget, show progress if it is time,
// then set the timer for the next chunk. It ends in finish() once the plan is used up.
void ReplayWindow::tick() {
    // Checked on every turn, not only at the start, so replayed bytes do not mix with those of a
    // port opened meanwhile.
    if (m_target.portOpen()) {
        finish(QStringLiteral("Stopped, as the port was opened,"));
        return;
    }
    QElapsedTimer turn;
    turn.start();
    std::vector<std::string_view> batch;
    while (m_next < m_plan.size() && turn.elapsed() < kTurnBudgetMs) {
        // Read anew for each batch, so chunks that fell due while the previous batch was handled
        // still go out in this turn.
        const std::int64_t now = elapsedMs();
        batch.clear();
        // With chunks due at 0, 10 and 25 ms and now at 12, the first two go into the batch and
        // the third stays. After a delay all overdue chunks follow at once, so the replay catches
        // up instead of drifting. At full speed the due times are ignored.
        while (m_next < m_plan.size() && batch.size() < kBatchChunks &&
               (!m_paced || m_plan[m_next].dueMs <= now)) {
            const ReplayChunk &chunk = m_plan[m_next++];
            batch.emplace_back(m_capture.data() + chunk.offset, chunk.length);
        }
        // Nothing is due yet, so the turn ends and the timer does the waiting, instead of looping
        // until the budget is spent.
        if (batch.empty())
            break;
        m_target.receive(batch);
    }
    // Must come before the wait is worked out, which reads m_plan at m_next.
    if (m_next == m_plan.size()) {
        finish(QStringLiteral("Replayed"));
        return;
    }
    // A few times a second is what a reader follows; every turn would cost more than the feed.
    if (m_shown.hasExpired(kShowEveryMs)) {
        showProgress();
        m_shown.start();
    }
    // A chunk due at 25 with 12 elapsed gives a wait of 13 ms; an overdue one gives 0. Longer gaps
    // are cut to one second: the tick then finds nothing due and waits again, but has checked the
    // port meanwhile. At full speed the wait is 0, which still lets the event loop run between
    // turns.
    const std::int64_t wait = m_paced ? m_plan[m_next].dueMs - elapsedMs() : 0;
    m_timer->start(static_cast<int>(std::clamp<std::int64_t>(wait, 0, 1000)));
}

// The reason must read as the start of a sentence, as in "Stopped 350 of 1,400 bytes."
void ReplayWindow::finish(const QString &why) {
    m_timer->stop();
    // Chunks go out in plan order, so the end of the last one fed is the amount replayed: offset
    // 300 and length 50 give 350.
    const std::uint64_t bytes =
        m_next == 0 ? 0 : m_plan[m_next - 1].offset + m_plan[m_next - 1].length;
    m_status->setText(QStringLiteral("%1 %2 of %3 bytes.")
                          .arg(why, QLocale().toString(static_cast<qulonglong>(bytes)),
                               QLocale().toString(static_cast<qulonglong>(m_capture.size()))));
    // Shown before the plan is cleared, since showProgress() leaves the figures alone without one.
    // Clearing it is what ends the replay, so the buttons are updated once more afterwards.
    showProgress();
    m_plan.clear();
    m_paused = false;
    showButtons();
}

// Start and browse are open exactly when pause and stop are not. The path is locked during a
// replay but stays readable.
void ReplayWindow::showButtons() {
    const bool active = !m_plan.empty();
    m_start->setEnabled(!active);
    m_pause->setEnabled(active);
    m_pause->setText(m_paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    m_stop->setEnabled(active);
    m_path->setReadOnly(active);
    m_browse->setEnabled(!active);
}

// The buttons come first, because they must also be right without a plan. In that case the bar and
// the position keep their last figures, so they remain readable after the end.
void ReplayWindow::showProgress() {
    showButtons();
    if (m_plan.empty())
        return;
    const std::uint64_t bytes =
        m_next == 0 ? 0 : m_plan[m_next - 1].offset + m_plan[m_next - 1].length;
    // 350 of 1400 bytes give 250 thousandths. An empty capture is set to 0 to avoid dividing by
    // its size.
    m_progress->setValue(m_capture.empty() ? 0 : static_cast<int>(bytes * 1000 / m_capture.size()));
    const QLocale locale;
    QString text = QStringLiteral("%1 of %2 bytes")
                       .arg(locale.toString(static_cast<qulonglong>(bytes)),
                            locale.toString(static_cast<qulonglong>(m_capture.size())));
    if (m_paced) {
        // The due time of the last chunk fed, not the clock, so the position stands still during a
        // long gap and then jumps to the next chunk's time.
        const std::int64_t at = m_next == 0 ? 0 : m_plan[m_next - 1].dueMs;
        text =
            QStringLiteral("%1 / %2, ").arg(clockText(at), clockText(m_plan.back().dueMs)) + text;
    } else if (!m_timing.empty() && m_next > 0) {
        // At full speed the position in the recording's own time.
        text = QStringLiteral("%1 of the recording, ")
                   .arg(clockText(m_timing[m_next - 1].utcMs - m_timing.front().utcMs)) +
               text;
    }
    m_position->setText(text);
}
