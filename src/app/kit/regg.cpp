// The settings store over QSettings: one text value per name, each call its own store object.
#include "app/kit/regg.h"
#include "app/kit/localetext.h"
#include "app/kit/notices.h"
#include "app/kit/settingsguard.h"
#include "app/kit/settingsstore.h"

#include <QFile>

#include <map>

namespace {
QString key(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Qt tells of a file it cannot parse only to the store object that parsed it, and later ones
// would read the lines that happened to parse. So such a file is set aside at once: the store
// reads as empty, the user hears of it once, and a write's status tells only of that write.
void setAsideIfUnparsable() {
    const QSettings store = SettingsStore();
    (void)store.allKeys(); // the file is read at the first look into it, and only then judged
    if (store.status() != QSettings::FormatError)
        return;
    const QString file = store.fileName();
    const QString aside = file + QStringLiteral(".unreadable");
    QFile::remove(aside);
    if (QFile::rename(file, aside))
        Notices::hub().post(QStringLiteral("Settings"),
                            QStringLiteral("cannot parse the settings in %1; kept as %2, using "
                                           "the defaults")
                                .arg(file, aside));
    else
        Notices::hub().post(
            QStringLiteral("Settings"),
            QStringLiteral("cannot parse the settings in %1; using the defaults").arg(file));
}
// The options changed while the file must stay as it is, so the window still reads them back.
std::map<std::string, std::string, std::less<>> &heldInMemory() {
    static std::map<std::string, std::string, std::less<>> held;
    return held;
}

// True when the file may be read through Qt and replaced.
bool storeFileUsable() {
    if (!SettingsFileWritable())
        return false;
    heldInMemory().clear();
    setAsideIfUnparsable();
    return true;
}
} // namespace

std::string ReadSetting(std::string_view name) {
    if (!storeFileUsable()) {
        if (const auto held = heldInMemory().find(name); held != heldInMemory().end())
            return held->second;
    }
    const QSettings store = SettingsStore();
    const QVariant value = store.value(key(name));
    if (!value.isValid()) {
        // Present but unreadable (@Invalid(), a type Qt does not know) is no text value either.
        if (store.contains(key(name)))
            throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
        return {};
    }
    // An INI list such as 1,2 or an @Variant(...) is not a text value.
    if (value.typeId() != QMetaType::QString)
        throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
    std::string text = toLocaleBytes(value.toString());
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul); // a text value ends at its first NUL
    return text;
}

void WriteSetting(std::string_view name, std::string_view value) {
    if (!storeFileUsable()) {
        heldInMemory().insert_or_assign(std::string(name), std::string(value));
        return;
    }
    QSettings store = SettingsStore();
    store.setValue(key(name), fromLocaleBytes(value));
    store.sync();
    if (store.status() != QSettings::NoError)
        throw ERegistryException("Failed to set data for '" + std::string(name) + "'");
}
