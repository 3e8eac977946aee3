// The settings guard on POSIX: the store's file checked before Qt opens it, which would wait on
// a pipe for good and replace whatever a link names.
#include "app/kit/localetext.h"
#include "app/kit/notices.h"
#include "app/kit/settingsguard.h"
#include "app/kit/settingsstore.h"
#include "sys/settingsfile.h"

#include <QFile>

namespace {
// Looks at the settings file before an access and turns its state into yes or no. Nothing there, a
// usable file, or a wrong one moved aside gives true, since the path is then free or fit to use;
// otherwise the answer is false and the file stays. The text told last is shared between calls, so
// a lasting trouble is told once. The limit is 1 << 20 = 1048576 bytes, the 1 MB of the notice.
constexpr std::uint64_t kSizeLimit = std::uint64_t{1} << 20;

// Said once while the file stays as it is, not at every option read or written.
QString &lastTold() {
    static QString told;
    return told;
}

void tellOnce(const QString &text) {
    // The whole text is compared, so a new reason or another path is told even while the file
    // stays unusable.
    if (lastTold() == text)
        return;
    lastTold() = text;
    Notices::hub().post(QStringLiteral("Settings"), text);
}

bool setAside(const QString &file, const QString &what) {
    const QString aside = file + QStringLiteral(".unreadable");
    if (SetFileAside(QFile::encodeName(file).toStdString(),
                     QFile::encodeName(aside).toStdString())) {
        // Posted directly, not through tellOnce: each move is an event of its own.
        Notices::hub().post(
            QStringLiteral("Settings"),
            QStringLiteral("the settings file %1 %2; kept as %3, using the defaults")
                .arg(file, what, aside));
        return true;
    }
    tellOnce(QStringLiteral("the settings file %1 %2 and cannot be set aside; using the defaults, "
                            "options changed now last until the program ends")
                 .arg(file, what));
    return false;
}
} // namespace

bool SettingsFileWritable() {
    const QString file = SettingsFileName();
    const SettingsFileCheck check =
        CheckSettingsFile(QFile::encodeName(file).toStdString(), kSizeLimit);
    using State = SettingsFileCheck::State;
    switch (check.state) {
    case State::Absent:
    case State::Usable:
        // Forgets the last trouble, so the same one is told again if it comes back after a good
        // check.
        lastTold().clear();
        return true;
    case State::NotRegular:
        return setAside(file, QStringLiteral("is not a regular file"));
    case State::TooLarge:
        return setAside(file, QStringLiteral("is larger than 1 MB and was not read"));
    case State::NotOwned:
        tellOnce(
            QStringLiteral("the settings file %1 belongs to another user: it is read but never "
                           "replaced, and options changed now last until the program ends")
                .arg(file));
        return false;
    case State::Unreadable:
        tellOnce(QStringLiteral("cannot read the settings file %1 (%2): using the defaults and "
                                "leaving the file as it is; options changed now last until the "
                                "program ends")
                     .arg(file, fromLocaleBytes(check.reason)));
        return false;
    }
    // Reached only by a state without a case above; false leaves the file untouched.
    return false;
}
