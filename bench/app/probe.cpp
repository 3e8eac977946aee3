// The posted-event delay probe: a timer thread posting stamped calls to the window.
#include "probe.h"

#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cmath>

EventProbe::EventProbe() {
    m_delaysMs.reserve(1 << 16);
}

// The thread's loop must have ended before the members go, because post() uses m_inbox from that
// thread.
EventProbe::~EventProbe() {
    quit();
    wait();
}

// The timer is created here, not in the constructor, so that it belongs to this thread and fires
// in its loop.
void EventProbe::run() {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] { post(); });
    timer.start();
    exec();
}

void EventProbe::post() {
    const auto stamp = std::chrono::steady_clock::now();
    // The queued call runs on m_inbox's thread, so m_recording and m_delaysMs need no lock.
    QMetaObject::invokeMethod(
        &m_inbox,
        [this, stamp] {
            if (!m_recording)
                return;
            const std::chrono::duration<double, std::milli> waited =
                std::chrono::steady_clock::now() - stamp;
            m_delaysMs.push_back(waited.count());
        },
        Qt::QueuedConnection);
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For 250 values and p = 99, 247.5 rounds up to rank 248, index 247.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * values.size()));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}
