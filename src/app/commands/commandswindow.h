// "Commands...": named commands to send again and again, kept in one file a team can share.
#pragma once

#include "app/kit/txlink.h"
#include "core/commandset.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class SaveDialog;

class CommandsWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the commands from the file at storePath, and writes them back after every change.
    CommandsWindow(TxLink link, Notify notify, QString storePath, QWidget *parent = nullptr);
    ~CommandsWindow() override;

    QTreeWidget *m_list = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_export = nullptr;
    QLabel *m_status = nullptr;
    SaveDialog *m_exportDialog = nullptr;

    [[nodiscard]] const std::vector<SavedCommand> &commands() const { return m_commands; }

    void sendCurrent();
    void addClick();
    void editClick();
    void deleteClick();
    void moveClick(int by);
    void importClick();
    void exportClick();

    // How a command is edited: the editor dialog unless tests answer in the user's place.
    using Editor = std::function<std::optional<SavedCommand>(const SavedCommand &initial)>;
    static void setEditor(Editor editor);

private:
    void load();
    void store();
    void showList(int selected);
    void showButtons();
    [[nodiscard]] int current() const;
    [[nodiscard]] std::optional<SavedCommand> edit(const SavedCommand &initial);

    TxLink m_link;
    Notify m_notify;
    QString m_storePath;
    std::vector<SavedCommand> m_commands;
};
