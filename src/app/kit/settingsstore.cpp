// The settings store's identity: organisation "Brindlemoor", application "Kestrum".
#include "app/kit/settingsstore.h"

#include <QFileInfo>

QSettings SettingsStore() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brindlemoor"),
                     QStringLiteral("Kestrum"));
}

QString SettingsFileName() {
    // A sibling store that no file stands for lies in the same folder, wherever setPath or the
    // platform puts it; Qt offers no other way to ask.
    const QSettings sibling(QSettings::NativeFormat, QSettings::UserScope,
                            QStringLiteral("Brindlemoor"), QStringLiteral("Kestrum.folder"));
    return QFileInfo(sibling.fileName()).path() + QStringLiteral("/Kestrum.conf");
}
