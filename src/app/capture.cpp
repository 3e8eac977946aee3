// Capture files: Save, the hidden save and the choice of the auto-save log.
#include "capture.h"
#include "appclock.h"
#include "capturename.h"
#include "com.h"
#include "fileio.h"
#include "ioerror.h"
#include "kestrum.h"
#include "rxpane.h"
#include "savedialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Saves the receive pane to files the user picks and sets up the auto-save log. The handlers run a
// dialog, turn its answer into a path with confirmedPath and write or empty that file; a cancelled
// dialog leaves the files alone. Failures leave the handlers as exceptions.
QString suggestedName() {
    ClockSource &clock = AppClock();
    const std::string date = clock.dateText();
    const std::string time = clock.timeText();
    return QString::fromLocal8Bit(SuggestedFileName(date, time));
}

// The name is turned into the file system's own bytes first, because open takes bytes and not a
// QString.
std::string confirmedPath(const SaveDialog &dialog) {
    return ApplyTxtExtension(QFile::encodeName(dialog.fileName()).toStdString());
}

QString firstLogFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\");
#else
    return QDir::homePath();
#endif
}
} // namespace

void WriteCaptureFile(const std::string &path, std::string_view text) {
    // An existing file is emptied here, before the first byte is written. O_CLOEXEC keeps the
    // descriptor out of programs started later.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw Exception("Cannot create file \"" + path + "\". " + std::strerror(errno));
    // The result is kept, not acted on at once, so that the descriptor is closed after a failed
    // write too. close can itself report a late write error, so both results count.
    const bool written = WriteAll(fd, text);
    if (::close(fd) != 0 || !written)
        throw Exception("Stream write error");
}

void CreateEmptyLog(const std::string &path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EInOutError::fromErrno(errno);
    if (::close(fd) != 0)
        throw EInOutError::fromErrno(errno);
}

void TForm1::BT_SaveClick() {
    SaveDialog1->setFileName(suggestedName());
    if (!SaveDialog1->Execute())
        return;
    // Data that arrived while the dialog was open is saved too.
    WriteCaptureFile(confirmedPath(*SaveDialog1), WINRx->text());
}

void TForm1::SelAutoSaveClick() {
    if (!SelAutoSave->isChecked())
        return; // the name stays; the flush only asks whether the box is checked
    SaveDialog3->setFileName(suggestedName());
    // Only an empty folder is filled in, so one already set stays.
    if (SaveDialog3->initialDir().isEmpty())
        SaveDialog3->setInitialDir(firstLogFolder());
    if (!SaveDialog3->Execute()) {
        // The flush asks whether the box is checked, so unchecking it keeps a cancelled choice
        // from logging to an earlier name.
        SelAutoSave->setChecked(false);
        return;
    }
    AutoSaveFileName = confirmedPath(*SaveDialog3);
    // A file already bearing this name loses its contents at this point, before any data has been
    // flushed.
    CreateEmptyLog(AutoSaveFileName);
    Edit1->setText(QFile::decodeName(AutoSaveFileName.c_str()));
}

// No name is suggested here, unlike in BT_SaveClick. The pane is read after the dialog closes, as
// there.
void TForm1::BitBtn3Click() {
    if (!SaveDialog2->Execute())
        return;
    WriteCaptureFile(confirmedPath(*SaveDialog2), WINRx->text());
}
