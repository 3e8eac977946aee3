// Turns a system handle the port hands out (a descriptor on POSIX, a waitable object on
// Windows) into a Qt signal on the thread that made the watch.
#pragma once

#include <QObject>

#include <cstdint>

class HandleWatch : public QObject {
    Q_OBJECT
public:
    // POSIX: raised each time the descriptor is readable, until it is read. Windows: raised
    // each time the object is signalled; the watch's wait takes an auto-reset object's signal.
    explicit HandleWatch(std::intptr_t handle, QObject *parent = nullptr);

signals:
    void ready();
};
