// The window under measurement: private settings, a log in a temporary folder, chunks noted.
#include "session.h"
#include "app/kit/errorbox.h"
#include "app/kit/savedialog.h"
#include "app/kit/settingsstore.h"
#include "app/mainwindow/kestrum.h"
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"
#include "app/recordraw/recordrawwindow.h"
#include "app/replay/replaywindow.h"
#include "capture.h"
#include "figures.h"
#include "paintcount.h"
#include "probe.h"
#include "processes.h"
#include "verify.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kSettleMs = 1000;   // start-up and the first burst stay out of a timed span
constexpr int kSilenceMs = 20000; // a flood that stalls this long is reported, not waited for

// A pseudo-terminal nobody writes to, for the idle window.
struct QuietLine {
    // Held open for the object's whole life, since closing the master hangs up the slave. The
    // slave's name stays empty when a step fails.
    int master = -1;
    std::string slave;
    QuietLine() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = ::ptsname(master);
    }
    ~QuietLine() { ::close(master); }
};

// Holds the readings at the start, which end() subtracts from new ones. The window's CPU comes
// from the calling thread's clock, so a call from another thread would mix two clocks.
struct Span {
    SteadyClock::time_point start;
    double cpu = 0;
    double windowCpu = 0;
    std::uint64_t bytes = 0;
    bool begun = false;

    // Both on the window's thread.
    void begin(std::uint64_t received) {
        begun = true;
        start = SteadyClock::now();
        cpu = CpuSeconds();
        windowCpu = ThreadCpuSeconds();
        bytes = received;
    }
    void end(RunFigures &f, std::uint64_t received) const {
        f.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        f.cpuSeconds = CpuSeconds() - cpu;
        f.windowCpuSeconds = ThreadCpuSeconds() - windowCpu;
        // Bytes that came before begin() do not count: 3000 then and 10000 now give 7000.
        f.bytes = received - bytes;
    }
};

// The first window of this type, or null when there is none; callers show the window before asking
// for it.
template <class Window> Window *topLevel() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(w))
            return window;
    return nullptr;
}

void storeSettings() {
    QSettings store = SettingsStore();
    store.setValue(QStringLiteral("COM"), QStringLiteral("-1")); // start-up opens nothing
    store.sync();
}

} // namespace

int RunSession(const SessionSetup &setup) {
    // Declared first and so destroyed last: the folder outlives the application, the window and
    // the log in it.
    const QTemporaryDir home;
    // Nothing may reach the user's own settings or files.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    // QApplication keeps references to argc and argv, so they are locals that outlive it.
    int argc = 1;
    char name[] = "bench_app";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       home.path() + QStringLiteral("/settings"));
    storeSettings();

    RunFigures figures;
    // Takes the place of the error box, which could hold up an unattended run. All errors are
    // counted, but only the first text is kept, its whitespace folded into single spaces.
    SetErrorPresenter([&figures](const QString &message) {
        if (figures.errors++ == 0)
            figures.firstError = message.simplified().toStdString();
    });
    const QString logPath = home.path() + QStringLiteral("/log.txt");
    // Answers the save dialog with the log's path; it has to be in place before SelAutoSave is
    // checked below.
    SaveDialog::setChooser([&logPath](const SaveDialog &) { return logPath; });

    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        std::fprintf(stderr, "bench_app: the window was never exposed\n");
    form->SelClock->setChecked(true);
    form->SelHEX2ASC->setChecked(setup.hex2Asc);
    form->SelRxHEX->setChecked(setup.rxHex);
    form->SelAutoSave->setChecked(true);
    if (setup.positionView) {
        form->ShowPositionView();
        QTest::qWait(200); // its first layout and paint are not the flood's
    }
    const std::string capturePath = (home.path() + QStringLiteral("/flood.raw")).toStdString();
    if (setup.rawCapture) {
        form->ShowRecordRaw();
        RecordRawWindow *record = topLevel<RecordRawWindow>();
        record->m_path->setText(QString::fromStdString(capturePath));
        record->m_startStop->click();
        if (!form->receivePath().rawCapture().recording()) {
            std::fprintf(stderr, "bench_app: the raw capture did not start\n");
            return 1;
        }
    }
    if (form->autoSave().fileName().empty()) {
        std::fprintf(stderr, "bench_app: auto-save did not take the log\n");
        return 1;
    }

    QEventLoop loop;
    Span span;
    // Built on the window's thread, so its inbox belongs there and the delays measure that thread.
    EventProbe probe;
    // Its hundred wake-ups a second would be most of what an idle or paced window costs.
    if (setup.mode == SessionMode::Flood)
        probe.start();
    std::vector<std::uint16_t> chunks;
    // Room for chunks of 1024 bytes on average, and 1024 more, so that the list seldom grows
    // inside the span: 10 MiB reserves 11264 entries.
    chunks.reserve(setup.bytes / 1024 + 1024);
    std::uint64_t received = 0;
    std::chrono::steady_clock::time_point firstRead; // when the port read the first chunk's end
    PaintCounter paints;
    const auto beginSpan = [&] {
        span.begin(received);
        probe.setRecording(true);
        paints.setRecording(true);
    };
    const auto quitAfter = [&loop](int ms) {
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    };

    // The window's own handler is kept and called at the end of the wrapper, so each chunk still
    // takes its normal way.
    const TComm::TReceiveDataEvent deliver = form->Comm1.OnReceiveData;
    form->Comm1.OnReceiveData = [&](TComm *sender, const std::uint8_t *bytes, std::uint16_t n) {
        chunks.push_back(n);
        received += n;
        if (chunks.size() == 1) {
            if (setup.mode == SessionMode::Flood) {
                firstRead = sender->ChunkEndedAt();
                // received already includes this chunk, so the span's byte count starts after it,
                // as the clock does.
                beginSpan();
            } else if (setup.mode == SessionMode::Paced) {
                // Both timers start at the first chunk: for 5 seconds the span begins at 1000 ms
                // and the loop quits at 6000 ms.
                QTimer::singleShot(kSettleMs, Qt::PreciseTimer, &loop, beginSpan);
                quitAfter(kSettleMs + static_cast<int>(setup.seconds * 1000));
            }
        }
        // True for just the one chunk that crosses the target. With 1000000 wanted, a chunk of 600
        // that brings the total to 1000500 started from 999900.
        if (setup.mode == SessionMode::Flood && received >= setup.bytes &&
            received - n < setup.bytes) {
            // Taken from the port's own read times, so the window's work on the last chunk is not
            // in it.
            figures.readSeconds =
                std::chrono::duration<double>(sender->ChunkEndedAt() - firstRead).count();
            // Queued, so the loop ends only after this chunk has been delivered below.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        deliver(sender, bytes, n);
    };

    const QuietLine quiet;
    QTimer replayDone;
    if (setup.mode == SessionMode::Replay) {
        // The flood as a capture, fed through the receive path as fast as the window takes it.
        WriteFloodCapture(capturePath, {setup.pattern, setup.seed}, setup.bytes, chunks);
        form->ShowReplay();
        ReplayWindow *replay = topLevel<ReplayWindow>();
        replay->m_path->setText(QString::fromStdString(capturePath));
        replay->checkTiming(true);
        replay->m_fast->setChecked(true);
        // The memory baseline is taken with the replay window open and the capture written, just
        // before the span.
        figures.startMb = ResidentMegabytes();
        figures.errors = 0;
        figures.firstError.clear();
        // The start button being enabled again is taken as the end of the replay. This timer
        // starts only after the click, or it would find the button still enabled from before.
        QObject::connect(&replayDone, &QTimer::timeout, &loop, [&, replay] {
            if (replay->m_start->isEnabled()) {
                received = setup.bytes;
                loop.quit();
            }
        });
        // Runs once the loop below is running, so that a quit has a loop to end.
        QTimer::singleShot(0, &loop, [&, replay] {
            beginSpan();
            replay->m_start->click();
            replayDone.start(1);
        });
    } else {
        const std::string port = setup.mode == SessionMode::Idle ? quiet.slave : setup.slavePath;
        form->SelCOM->addItem(QString::fromStdString(port));
        form->SelCOM->setCurrentIndex(form->SelCOM->count() - 1);
        form->BitBtn1->click();
        // The button's text tells whether the port opened; the same button closes it after the
        // span.
        if (form->BitBtn1->text() != QLatin1String("Close")) {
            std::fprintf(stderr, "bench_app: the window could not open %s: %s\n", port.c_str(),
                         figures.firstError.c_str());
            return 1;
        }
        figures.startMb = ResidentMegabytes();
        // Start-up's own box (stored port -1 opens nothing) is not the flood's.
        figures.errors = 0;
        figures.firstError.clear();
    }
    // No first chunk comes on the quiet line, so the timers start from here.
    if (setup.mode == SessionMode::Idle) {
        QTimer::singleShot(kSettleMs, Qt::PreciseTimer, &loop, beginSpan);
        quitAfter(kSettleMs + static_cast<int>(setup.seconds * 1000));
    }
    // A stalled flood ends the run with what came, so the report says so instead of hanging.
    QTimer watchdog;
    std::uint64_t lastSeen = 0;
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        // Ends the loop when a whole interval brought nothing, so a stall is noticed 20 to 40 s
        // after the last byte.
        if (received == lastSeen)
            loop.quit();
        lastSeen = received;
    });
    // Idle receives nothing and a replay sets received at its end, so both could look stalled to
    // the watchdog.
    if (setup.mode == SessionMode::Flood || setup.mode == SessionMode::Paced)
        watchdog.start(kSilenceMs);
    loop.exec();

    // The span ends before the summaries and checks below, whose CPU time would otherwise count.
    span.end(figures, received);
    figures.peakMb = PeakMegabytes();
    probe.setRecording(false);
    paints.setRecording(false);
    figures.paints = paints.summary(figures.seconds);
    // The probe ran for a flood only; the other modes report 0 for both delays and no samples.
    figures.p99Ms = Percentile(probe.delaysMs(), 99);
    figures.maxMs = Percentile(probe.delaysMs(), 100);
    figures.samples = probe.delaysMs().size();
    figures.complete = span.begun && (setup.mode != SessionMode::Flood || received >= setup.bytes);

    if (setup.mode != SessionMode::Replay)
        form->BitBtn1->click(); // closed: nothing more arrives while the log is checked
    figures.loss = FindLoss({setup.pattern, setup.seed}, chunks, setup.rxHex, setup.hex2Asc,
                            form->autoSave().fileName(), form->WINRx->text());
    if (setup.rawCapture) {
        form->ShowRecordRaw();
        // Stops the recording before CheckCapture reads the file.
        topLevel<RecordRawWindow>()->m_startStop->click();
        const std::string capture =
            CheckCapture(capturePath, {setup.pattern, setup.seed}, received);
        if (!capture.empty())
            figures.loss += (figures.loss.empty() ? "" : "; ") + capture;
    }
    const std::string text = ToText(figures);
    // Standard output carries the figures for the parent to read, which is why the messages above
    // go to stderr.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    // The window goes first, while the locals its receive handler refers to still exist. The
    // presenter and the chooser follow, as they refer to locals too.
    form.reset();
    SetErrorPresenter({});
    SaveDialog::setChooser({});
    return 0;
}
