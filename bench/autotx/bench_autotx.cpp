// bench_autotx: auto-send's mean period over a span for each setting, every send timed as its
// byte reaches the far end of a pseudo-terminal; and the UI thread's wake-ups while it is off.
#include "app/kit/errorbox.h"
#include "app/kit/settingsstore.h"
#include "app/mainwindow/kestrum.h"
#include "app/mainwindow/tcombobox.h"
#include "pty.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Allowed either side of the setting, for each period but 1 ms.
constexpr double kMeanTargetPercent = 1.0;
// The least share of the nominal sends per second that passes at 1 ms.
constexpr double kShareTargetPercent = 90.0;

// Timestamps of every byte that arrives on the master until stopped.
class ArrivalRecorder {
public:
    // The thread starts within the constructor and uses m_stop and m_times at once, so both must
    // stay declared ahead of m_thread.
    explicit ArrivalRecorder(int master)
        : m_thread([this, master] {
              char buffer[4096];
              pollfd fd{master, POLLIN, 0};
              while (!m_stop) {
                  // The 20 ms timeout lets the loop notice m_stop when no bytes come.
                  if (poll(&fd, 1, 20) <= 0)
                      continue;
                  const ssize_t n = read(master, buffer, sizeof buffer);
                  // One time for the whole read: bytes that arrive together count as separate
                  // sends with no gap between them.
                  const auto now = SteadyClock::now();
                  for (ssize_t i = 0; i < n; ++i)
                      m_times.push_back(now);
              }
          }) {}
    // Must be called once before destruction, since a thread still joinable then ends the program.
    // The join comes before the copy because m_times has no lock.
    std::vector<SteadyClock::time_point> finish() {
        m_stop = true;
        m_thread.join();
        return m_times;
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<SteadyClock::time_point> m_times;
    std::thread m_thread;
};

// Spins a nested event loop instead of sleeping, so the form's own timers and port events go on
// being served.
void runLoopFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void setPeriod(TForm1 &form, const QString &text) {
    // Setting the text moves no focus, so the exit handler is called by hand. An empty text is how
    // measure ends a run.
    form.IN_TX_TM->setText(text);
    form.IN_TX_TMExit();
}

// Voluntary context switches of this (the UI) thread: each is one wait that ended.
long uiThreadWakeUps() {
    // The kernel counts switches per thread, so this must be called on the thread being watched.
    std::ifstream status("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(std::strlen("voluntary_ctxt_switches:")));
    return -1;
}

void measure(TForm1 &form, const PseudoTerminal &pty, int periodMs, double seconds) {
    // Listening starts before the period is set, so the first send is caught too.
    ArrivalRecorder recorder(pty.master());
    const auto start = SteadyClock::now();
    setPeriod(form, QString::number(periodMs));
    runLoopFor(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
    setPeriod(form, QString());
    // Taken before the wait for the last bytes, which would otherwise lower the rate.
    const double span = std::chrono::duration<double>(SteadyClock::now() - start).count();
    runLoopFor(std::chrono::milliseconds(200)); // the last bytes on their way
    const std::vector<SteadyClock::time_point> times = recorder.finish();

    const std::size_t sends = times.size();
    // A mean needs at least one gap; this also keeps front and back off an empty list and the
    // divisor above 0.
    if (sends < 2) {
        std::printf("%6d ms  %7zu sends: too few to time\n", periodMs, sends);
        return;
    }
    // There is one gap fewer than sends: 101 sends with 1010 ms from first to last give 10.1 ms,
    // about +1 % at a setting of 10 ms.
    const double meanMs =
        std::chrono::duration<double, std::milli>(times.back() - times.front()).count() /
        static_cast<double>(sends - 1);
    double longestMs = 0;
    for (std::size_t i = 1; i < sends; ++i)
        longestMs = std::max(
            longestMs, std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
    const double offPercent = (meanMs - periodMs) / periodMs * 100;
    const double perSecond = static_cast<double>(sends) / span;
    // At 1 ms the full rate is 1000 sends per second, so 950 of them make 95 %.
    const double sharePercent = perSecond / (1000.0 / periodMs) * 100;
    const bool met = periodMs == 1 ? sharePercent >= kShareTargetPercent
                                   : std::abs(offPercent) <= kMeanTargetPercent;
    std::printf("%6d ms  %7zu sends  mean %9.3f ms (%+6.2f %%)  longest gap %8.2f ms  "
                "%7.1f sends/s",
                periodMs, sends, meanMs, offPercent, longestMs, perSecond);
    if (periodMs == 1) // over a span of a few periods the share says nothing
        std::printf(" (%5.1f %% of the setting)", sharePercent);
    std::printf("  %s\n", met ? "target met" : "TARGET MISSED");
}

} // namespace

int main(int argc, char **argv) {
    // Text that is no number reads as 0 and so ends in the usage message.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: bench_autotx [seconds per period, default 10]\n");
        return 2;
    }
    // The platform is chosen while QApplication is constructed, so this must come first; a value
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared ahead of the application and the form, so the directory is removed only after both
    // are gone.
    const QTemporaryDir home;
    // Nothing may reach the user's own settings or files.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    // The path applies only to settings objects made later, so it is set before the store below.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       home.path() + QStringLiteral("/settings"));
    {
        // The inner scope destroys the store, which writes the value out before the form is built.
        QSettings store = SettingsStore();
        store.setValue(QStringLiteral("COM"), QStringLiteral("-1")); // start-up opens nothing
    }
    bool started = false; // start-up's open of no port is expected to fail
    SetErrorPresenter([&started](const QString &message) {
        if (started)
            std::fprintf(stderr, "bench_autotx: %s\n", qPrintable(message));
    });
    // Built before the form so that it outlives the form and the port the form holds open.
    PseudoTerminal pty;
    TForm1 form;
    started = true;
    form.show();
    // The new path goes in as the last entry, which count() - 1 then selects.
    form.SelCOM->addItem(QString::fromStdString(pty.slavePath()));
    form.SelCOM->setCurrentIndex(form.SelCOM->count() - 1);
    Guarded([&form] { form.BitBtn1Click(); });
    // The click returns nothing to test, so the port's own state tells whether the open worked.
    if (!form.Comm1.isOpen())
        return 1;
    form.WINTx->setPlainText(QStringLiteral("A")); // one byte per send: bytes count sends

    std::printf("Auto-send over %.0f s per setting; target: the mean period within %.0f %% of "
                "the setting, and at 1 ms at least %.0f %% of the sends per second\n",
                seconds, kMeanTargetPercent, kShareTargetPercent);
    // Each setting takes the span and 200 ms more, so the five need about 51 s at the default.
    for (int periodMs : {10, 20, 100, 500, 1})
        measure(form, pty, periodMs, seconds);

    runLoopFor(std::chrono::milliseconds(1000)); // the runs above leave nothing pending
    // The counter runs from the thread's start, so only the difference between two readings
    // describes the idle span.
    const long before = uiThreadWakeUps();
    runLoopFor(std::chrono::milliseconds(5000));
    std::printf("Auto-send off, port open, 5 s idle: %ld wake-ups of the UI thread, one of them "
                "the timer that ends the span (target 1)\n",
                uiThreadWakeUps() - before);
    return 0;
}
