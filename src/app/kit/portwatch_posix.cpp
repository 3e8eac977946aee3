// The port watch on Linux: inotify on the device folder, through QFileSystemWatcher.
#include "app/kit/portwatch.h"

#include <QFileSystemWatcher>
#include <QTimer>

namespace {
// A USB adapter brings several nodes in a burst; one look after the burst is enough.
constexpr int kSettleMs = 300;
} // namespace

PortWatch::PortWatch(QObject *parent, const QString &deviceFolder) : QObject(parent) {
    auto *settle = new QTimer(this);
    settle->setSingleShot(true);
    settle->setInterval(kSettleMs);
    connect(settle, &QTimer::timeout, this, &PortWatch::changed);
    auto *watcher = new QFileSystemWatcher(QStringList{deviceFolder}, this);
    connect(watcher, &QFileSystemWatcher::directoryChanged, settle, [settle] {
        if (!settle->isActive())
            settle->start();
    });
}
