// The handle watch on Windows: the waitable object, through QWinEventNotifier.
#include "app/kit/handlewatch.h"

#include <QWinEventNotifier>

HandleWatch::HandleWatch(std::intptr_t handle, QObject *parent) : QObject(parent) {
    auto *notifier = new QWinEventNotifier(reinterpret_cast<Qt::HANDLE>(handle), this);
    connect(notifier, &QWinEventNotifier::activated, this, &HandleWatch::ready);
}
