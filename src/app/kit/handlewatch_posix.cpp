// The handle watch on POSIX: the descriptor, through QSocketNotifier.
#include "app/kit/handlewatch.h"

#include <QSocketNotifier>

HandleWatch::HandleWatch(std::intptr_t handle, QObject *parent) : QObject(parent) {
    auto *notifier = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &HandleWatch::ready);
}
