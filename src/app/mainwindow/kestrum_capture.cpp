// The main window's capture files: Save, the hidden save and the choice of the auto-save log.
#include "app/kit/appclock.h"
#include "app/kit/localetext.h"
#include "app/kit/quitsignals.h"
#include "app/kit/savedialog.h"
#include "app/mainwindow/kestrum.h"
#include "app/pane/rxpane.h"
#include "core/capturename.h"
#include "sys/textfile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {
QString suggestedName() {
    return fromLocaleBytes(SuggestedFileName(AppClock()));
}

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
    if (SaveDialog3->initialDir().isEmpty())
        SaveDialog3->setInitialDir(firstLogFolder());
    if (!SaveDialog3->Execute()) {
        // A quit signal ends the dialog without the user's answer: the log in use stays on, so
        // the pane's last text still reaches it as the program ends.
        if (!QuitSignalled())
            SelAutoSave->setChecked(false);
        return;
    }
    m_autoSave.choose(confirmedPath(*SaveDialog3));
    Edit1->setText(QDir::toNativeSeparators(QFile::decodeName(m_autoSave.fileName().c_str())));
}

void TForm1::BitBtn3Click() {
    if (!SaveDialog2->Execute())
        return;
    WriteCaptureFile(confirmedPath(*SaveDialog2), WINRx->text());
}
