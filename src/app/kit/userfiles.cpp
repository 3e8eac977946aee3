// Where the user's own files live, and reading a file whole.
#include "app/kit/userfiles.h"

#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// Places the user's files in one folder, made on the way to the path, and reads a file whole into
// a byte string. A failure to open or read becomes an Exception with the path and Qt's reason.
QString UserFilePath(const QString &name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/Brindlemoor/Kestrum");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

std::string ReadWholeFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot open file \"" + QDir::toNativeSeparators(path).toStdString() +
                        "\". " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when it fails midway; without this check a part would pass
    // for the whole.
    if (file.error() != QFileDevice::NoError)
        throw Exception("Cannot read file \"" + QDir::toNativeSeparators(path).toStdString() +
                        "\". " + file.errorString().toStdString());
    return bytes.toStdString();
}

// A file that exists but cannot be read still throws.
std::string ReadFileIfThere(const QString &path) {
    return QFile::exists(path) ? ReadWholeFile(path) : std::string();
}
