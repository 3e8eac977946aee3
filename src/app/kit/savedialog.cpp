// A save dialog per command: one filter ("*.txt" unless told), no default extension, no
// overwrite prompt.
#include "app/kit/savedialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

namespace {
SaveDialog::Chooser chooser;
}

SaveDialog::SaveDialog(QWidget *owner, const QString &name, const QString &filter)
    : QObject(owner), m_owner(owner), m_filter(filter) {
    setObjectName(name);
}

void SaveDialog::setChooser(Chooser c) {
    chooser = std::move(c);
}

bool SaveDialog::Execute() {
    const std::optional<QString> chosen = chooser ? chooser(*this) : runFileDialog();
    if (!chosen || chosen->isEmpty())
        return false;
    m_fileName = *chosen;
    return true;
}

std::optional<QString> SaveDialog::runFileDialog() {
    if (!m_dialog) {
        // Kept for the next showing, so the dialog stays in the folder the user went to.
        m_dialog = new QFileDialog(m_owner, QString(), QString(), m_filter);
        m_dialog->setAcceptMode(QFileDialog::AcceptSave);
        m_dialog->setFileMode(QFileDialog::AnyFile);
        m_dialog->setOption(QFileDialog::DontConfirmOverwrite);
#ifdef Q_OS_WIN
        // The native dialog appends the filter's suffix to whatever is typed ("save1.txt",
        // "run2.log.txt"), and Qt gives no way to stop it; the commands apply their own rule.
        m_dialog->setOption(QFileDialog::DontUseNativeDialog);
#endif
    }
    if (!m_initialDir.isEmpty() && !m_initialDirShown) {
        m_dialog->setDirectory(m_initialDir);
        m_initialDirShown = true;
    }
    m_dialog->selectFile(m_fileName);
    const int result = m_dialog->exec();
    // The file name's completer leaves its popup open past the dialog, where it would take the
    // next click in the window; whatever closed the dialog closes the popup too.
    for (QCompleter *completer : m_dialog->findChildren<QCompleter *>())
        completer->popup()->hide();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return m_dialog->selectedFiles().value(0);
}
