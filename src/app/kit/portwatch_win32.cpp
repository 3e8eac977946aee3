// The port watch on Windows: the port list changes without a notice, so it is read each second.
#include "app/kit/portwatch.h"

#include <QTimer>

PortWatch::PortWatch(QObject *parent, const QString &) : QObject(parent) {
    auto *poll = new QTimer(this);
    poll->setInterval(1000);
    connect(poll, &QTimer::timeout, this, &PortWatch::changed);
    poll->start();
}
