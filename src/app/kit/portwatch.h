// Tells when the system's serial ports may have changed, so that the port list can follow.
#pragma once

#include <QObject>
#include <QString>

class PortWatch : public QObject {
    Q_OBJECT
public:
    // Linux: changes of the device nodes in deviceFolder, with no wake-up while none comes.
    // Windows has no such notice for its port list and looks once a second; it ignores the folder.
    explicit PortWatch(QObject *parent, const QString &deviceFolder = QStringLiteral("/dev"));

signals:
    void changed();
};
