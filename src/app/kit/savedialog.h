// A save dialog per command that keeps its own file name and folder between showings.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

class SaveDialog : public QObject {
    Q_OBJECT
public:
    SaveDialog(QWidget *owner, const QString &name,
               const QString &filter = QStringLiteral("*.txt (*.txt)"));

    [[nodiscard]] QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    [[nodiscard]] QString initialDir() const { return m_initialDir; }
    void setInitialDir(const QString &dir) { m_initialDir = dir; }

    // Shows the dialog; true, with fileName() the confirmed path, when the user confirmed one.
    bool Execute();

    // Tests answer in the user's place: a path confirms, nullopt cancels. Empty: real dialogs.
    using Chooser = std::function<std::optional<QString>(const SaveDialog &dialog)>;
    static void setChooser(Chooser chooser);

private:
    std::optional<QString> runFileDialog();

    QWidget *m_owner;
    QString m_filter;
    QFileDialog *m_dialog = nullptr;
    QString m_fileName;
    QString m_initialDir;
    bool m_initialDirShown = false;
};
