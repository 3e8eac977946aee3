// The open dialog and its seam for tests.
#include "app/kit/opendialog.h"

#include <QFileDialog>

namespace {
// Answers with the chooser set through SetOpenChooser while one is held, else with Qt's file
// dialog, whose empty path on cancel becomes nullopt.
OpenChooser chooser;
}

void SetOpenChooser(OpenChooser c) {
    chooser = std::move(c);
}

std::optional<QString> ChooseFileToOpen(QWidget *owner, const QString &title) {
    if (chooser)
        return chooser(title);
    const QString path = QFileDialog::getOpenFileName(owner, title);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
