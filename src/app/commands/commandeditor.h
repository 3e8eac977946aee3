// The dialog that adds or edits one saved command.
#pragma once

#include "core/commandset.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

class CommandEditor : public QDialog {
    Q_OBJECT
public:
    CommandEditor(const SavedCommand &command, QWidget *parent = nullptr);

    QLineEdit *m_name = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_payload = nullptr;
    QComboBox *m_ending = nullptr;
    QLabel *m_preview = nullptr;

    [[nodiscard]] SavedCommand command() const;

    void accept() override; // a command needs a name

private:
    void showPreview();
};
