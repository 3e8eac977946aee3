// The commands window: the list, its editing and order, the file behind it, and sending.
#include "app/commands/commandswindow.h"

#include "app/commands/commandeditor.h"
#include "app/kit/errorbox.h"
#include "app/kit/localetext.h"
#include "app/kit/opendialog.h"
#include "app/kit/savedialog.h"
#include "app/kit/userfiles.h"
#include "core/exception.h"
#include "sys/textfile.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Keeps an ordered list of saved commands in memory, mirrors it in a tree widget and rewrites the
// store file after each change. The vector is the master copy: a handler finds the current row,
// changes the vector, has showList rebuild the rows and then calls store. Row numbers serve
// directly as vector indexes, so the two must never differ in order or length once a handler is
// done. Sending goes through the link and reports its outcome in the status label, while button
// states follow the current row.
CommandsWindow::Editor editor;

std::string pathBytes(const QString &path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

// The replacement is shared by all windows of this class and stays until set again; an empty
// function brings the dialog back.
void CommandsWindow::setEditor(Editor e) {
    editor = std::move(e);
}

CommandsWindow::CommandsWindow(TxLink link, Notify notify, QString storePath, QWidget *parent)
    : QWidget(parent, Qt::Window), m_link(std::move(link)), m_notify(std::move(notify)),
      m_storePath(std::move(storePath)) {
    setObjectName(QStringLiteral("CommandsWindow"));
    setWindowTitle(QStringLiteral("Commands"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("CommandList"));
    m_list->setAccessibleName(QStringLiteral("Saved commands"));
    m_list->setAccessibleDescription(QStringLiteral("Enter or a double-click sends the command"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind"),
                             QStringLiteral("Command"), QStringLiteral("Ending")});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(2, QHeaderView::Stretch);

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_send = button("SendCommand", QStringLiteral("&Send"));
    m_add = button("AddCommand", QStringLiteral("&Add..."));
    m_edit = button("EditCommand", QStringLiteral("&Edit..."));
    m_delete = button("DeleteCommand", QStringLiteral("&Delete"));
    m_up = button("MoveCommandUp", QStringLiteral("Move &up"));
    m_down = button("MoveCommandDown", QStringLiteral("Move do&wn"));
    m_import = button("ImportCommands", QStringLiteral("&Import..."));
    m_export = button("ExportCommands", QStringLiteral("E&xport..."));
    m_exportDialog = new SaveDialog(this, QStringLiteral("ExportCommandsDialog"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("CommandsStatus"));
    m_status->setAccessibleDescription(QStringLiteral("Commands status"));
    m_status->setWordWrap(true);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_send, m_add, m_edit, m_delete, m_up, m_down, m_import, m_export})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(m_status, 1, 0, 1, 2);
    resize(640, 360);

    // Turns a handler without parameters into a slot run inside Guarded. The slot takes no
    // arguments, so it fits both itemActivated and clicked, whose arguments Qt then drops.
    const auto guarded = [this](void (CommandsWindow::*handler)()) {
        return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(m_list, &QTreeWidget::itemActivated, this, guarded(&CommandsWindow::sendCurrent));
    connect(m_send, &QPushButton::clicked, this, guarded(&CommandsWindow::sendCurrent));
    connect(m_add, &QPushButton::clicked, this, guarded(&CommandsWindow::addClick));
    connect(m_edit, &QPushButton::clicked, this, guarded(&CommandsWindow::editClick));
    connect(m_delete, &QPushButton::clicked, this, guarded(&CommandsWindow::deleteClick));
    // moveClick takes a direction, so it does not fit the helper's pointer type and is wrapped by
    // hand.
    connect(m_up, &QPushButton::clicked, this, [this] { Guarded([this] { moveClick(-1); }); });
    connect(m_down, &QPushButton::clicked, this, [this] { Guarded([this] { moveClick(1); }); });
    connect(m_import, &QPushButton::clicked, this, guarded(&CommandsWindow::importClick));
    connect(m_export, &QPushButton::clicked, this, guarded(&CommandsWindow::exportClick));
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { showButtons(); });
    // Comes last because it fills the list and sets the buttons, which must all exist by now.
    load();
}

CommandsWindow::~CommandsWindow() {
    // QWidget's own destructor clears the list, whose signal would read the commands gone.
    disconnect(m_list, nullptr, this, nullptr);
}

void CommandsWindow::load() {
    const std::string text = ReadFileIfThere(m_storePath);
    const CommandSetParse parsed = ParseCommandSet(text);
    if (!parsed.error.empty()) {
        // Kept aside before the next change writes the file anew.
        const QString aside = m_storePath + QStringLiteral(".unreadable");
        // QFile::copy refuses to overwrite, so an earlier aside file has to go first or the new
        // one would not be kept.
        QFile::remove(aside);
        QFile::copy(m_storePath, aside);
        m_notify(QStringLiteral("The saved commands could not be read (%1); the file is kept as "
                                "\"%2\".")
                     .arg(fromLocaleBytes(parsed.error), QDir::toNativeSeparators(aside)));
    }
    // Whatever the parse returned is taken even after an error, unlike importClick, which then
    // takes nothing.
    m_commands = parsed.commands;
    showList(m_commands.empty() ? -1 : 0);
}

void CommandsWindow::store() {
    WriteCaptureFile(pathBytes(m_storePath), WriteCommandSet(m_commands));
}

// Gives the row, which is also the index into m_commands, or -1 when no row is current. The
// const_cast is there only because indexOfTopLevelItem wants a non-const pointer; the item is not
// changed.
int CommandsWindow::current() const {
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

void CommandsWindow::showList(int selected) {
    {
        // Clearing and refilling would emit currentItemChanged while the rows and the vector
        // disagree. The signals stay blocked for this scope, and the buttons are set once after
        // it.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const SavedCommand &c : m_commands) {
            const std::string_view ending = LineEndingName(c.ending);
            m_list->addTopLevelItem(new QTreeWidgetItem(
                {fromLocaleBytes(c.name), c.hex ? QStringLiteral("hex") : QStringLiteral("text"),
                 fromLocaleBytes(c.payload),
                 QString::fromLatin1(ending.data(), static_cast<int>(ending.size()))}));
        }
        // An index out of range, such as -1 for an empty list, leaves no row current.
        if (selected >= 0 && selected < m_list->topLevelItemCount())
            m_list->setCurrentItem(m_list->topLevelItem(selected));
    }
    showButtons();
}

// With three commands and row 2 current, Move up is enabled and Move down is not, as 2 + 1 < 3
// fails. Export depends on the list alone and needs no current row.
void CommandsWindow::showButtons() {
    const int at = current();
    for (QPushButton *b : {m_send, m_edit, m_delete})
        b->setEnabled(at >= 0);
    m_up->setEnabled(at > 0);
    m_down->setEnabled(at >= 0 && at + 1 < static_cast<int>(m_commands.size()));
    m_export->setEnabled(!m_commands.empty());
}

// An empty result means the user cancelled, and the callers then change neither the list nor the
// file.
std::optional<SavedCommand> CommandsWindow::edit(const SavedCommand &initial) {
    if (editor)
        return editor(initial);
    CommandEditor dialog(initial, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.command();
}

// The checks run in order: a closed port is reported first, then a command without bytes, and only
// then is the link asked to send. A false from send means the bytes were not taken, and nothing
// here tries again.
void CommandsWindow::sendCurrent() {
    const int at = current();
    if (at < 0)
        return;
    const SavedCommand &command = m_commands[static_cast<std::size_t>(at)];
    const std::string bytes = CommandBytes(command);
    const QString name = fromLocaleBytes(command.name);
    if (!m_link.isOpen())
        m_status->setText(QStringLiteral("\"%1\" not sent: the port is closed.").arg(name));
    else if (bytes.empty())
        m_status->setText(QStringLiteral("\"%1\" sends nothing.").arg(name));
    else if (!m_link.send(bytes))
        m_status->setText(QStringLiteral("\"%1\" not sent: the port cannot take its %2 bytes now.")
                              .arg(name)
                              .arg(bytes.size()));
    else
        m_status->setText(QStringLiteral("Sent \"%1\" (%2 bytes).").arg(name).arg(bytes.size()));
}

void CommandsWindow::addClick() {
    const int at = current();
    if (const auto added = edit(SavedCommand{})) {
        // The new command goes below the current one, or at the end when there is none. With row 1
        // current, it lands at index 2.
        const auto place = at < 0 ? m_commands.end() : m_commands.begin() + at + 1;
        // Worked out before the insert, which may move the vector's storage and invalidate the
        // iterator.
        const int index = static_cast<int>(place - m_commands.begin());
        m_commands.insert(place, *added);
        showList(index);
        store();
    }
}

void CommandsWindow::editClick() {
    const int at = current();
    if (at < 0)
        return;
    if (const auto edited = edit(m_commands[static_cast<std::size_t>(at)])) {
        m_commands[static_cast<std::size_t>(at)] = *edited;
        showList(at);
        store();
    }
}

void CommandsWindow::deleteClick() {
    const int at = current();
    if (at < 0)
        return;
    m_commands.erase(m_commands.begin() + at);
    // The row that moves up into the gap becomes current, or the new last one: deleting row 2 of
    // three gives min(2, 1) = 1. Deleting the only command gives -1, no selection.
    showList(std::min(at, static_cast<int>(m_commands.size()) - 1));
    store();
}

void CommandsWindow::moveClick(int by) {
    const int at = current();
    const int to = at + by;
    // Checked here as well as through the buttons, since the method is public. With no current
    // row, at is -1, and a move down would otherwise give 0, a valid target.
    if (at < 0 || to < 0 || to >= static_cast<int>(m_commands.size()))
        return;
    std::swap(m_commands[static_cast<std::size_t>(at)], m_commands[static_cast<std::size_t>(to)]);
    showList(to);
    store();
}

void CommandsWindow::importClick() {
    const auto chosen = ChooseFileToOpen(this, QStringLiteral("Import commands"));
    if (!chosen)
        return;
    const CommandSetParse parsed = ParseCommandSet(ReadWholeFile(*chosen));
    // Thrown before m_commands is touched, so a file with an error adds nothing.
    if (!parsed.error.empty())
        throw Exception(parsed.error);
    // Imported commands are appended without comparing names, so duplicates stay.
    m_commands.insert(m_commands.end(), parsed.commands.begin(), parsed.commands.end());
    // Selects the first imported command: four present and three imported give 7 - 3 = 4.
    showList(static_cast<int>(m_commands.size() - parsed.commands.size()));
    store();
    m_status->setText(QStringLiteral("Imported %1 commands from \"%2\".")
                          .arg(parsed.commands.size())
                          .arg(QDir::toNativeSeparators(*chosen)));
}

void CommandsWindow::exportClick() {
    // The default name is offered only while the dialog holds none; the dialog lives as long as
    // the window, so a name already in it is left alone.
    if (m_exportDialog->fileName().isEmpty())
        m_exportDialog->setFileName(QStringLiteral("commands.txt"));
    if (!m_exportDialog->Execute())
        return;
    WriteCaptureFile(pathBytes(m_exportDialog->fileName()), WriteCommandSet(m_commands));
    m_status->setText(QStringLiteral("Exported %1 commands to \"%2\".")
                          .arg(m_commands.size())
                          .arg(QDir::toNativeSeparators(m_exportDialog->fileName())));
}
