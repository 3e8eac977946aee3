// Counting paint events per widget over a span.
#include "paintcount.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

// An event filter on the application object sees a widget's events before the widget does, so none
// has to be registered.
PaintCounter::PaintCounter() {
    QCoreApplication::instance()->installEventFilter(this);
}

PaintCounter::~PaintCounter() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event) {
    if (m_recording && event->type() == QEvent::Paint) {
        const QString name = watched->objectName();
        ++m_counts[name.isEmpty() ? watched->metaObject()->className() : name.toStdString()];
    }
    // False lets the event go on to its receiver, so counting leaves painting as it was.
    return false;
}

std::string PaintCounter::summary(double seconds) const {
    std::vector<std::pair<long, std::string>> byCount;
    for (const auto &[name, count] : m_counts)
        byCount.emplace_back(count, name);
    // Sorted through reverse iterators, the pairs come out highest count first.
    std::sort(byCount.rbegin(), byCount.rend());
    std::string out;
    for (const auto &[count, name] : byCount) {
        char rate[32];
        // 120 paints in 4 s read as 30.0/s; zero seconds gives 0.0 instead of a division.
        std::snprintf(rate, sizeof rate, " %.1f/s", seconds > 0 ? count / seconds : 0.0);
        out += (out.empty() ? "" : ", ") + name + rate;
    }
    return out.empty() ? "none" : out;
}
