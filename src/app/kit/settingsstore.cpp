// The settings store's identity: organisation "Brindlemoor", application "Kestrum".
#include "app/kit/settingsstore.h"

QSettings SettingsStore() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brindlemoor"),
                     QStringLiteral("Kestrum"));
}
