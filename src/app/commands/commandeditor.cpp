// The command editor's fields, and the bytes it will send shown as they are typed.
#include "app/commands/commandeditor.h"

#include "app/kit/localetext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Edits a copy of one saved command and shows, as hex, the bytes it would send. The constructor
// fills the fields from the given command; every later reading goes through command(), which
// builds a new SavedCommand from the widgets and leaves the original untouched. The preview uses
// that same path, so it shows what an accepted dialog would return. The caller runs the dialog and
// reads command() only after acceptance, which accept() refuses while the name is blank.
CommandEditor::CommandEditor(const SavedCommand &command, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CommandEditor"));
    setWindowTitle(QStringLiteral("Command"));
    m_name = new QLineEdit(fromLocaleBytes(command.name), this);
    m_name->setObjectName(QStringLiteral("CommandName"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("CommandKind"));
    m_kind->addItems({QStringLiteral("Text"), QStringLiteral("Hex")});
    m_kind->setCurrentIndex(command.hex ? 1 : 0);
    m_payload = new QLineEdit(fromLocaleBytes(command.payload), this);
    m_payload->setObjectName(QStringLiteral("CommandPayload"));
    m_ending = new QComboBox(this);
    m_ending->setObjectName(QStringLiteral("CommandEnding"));
    // The row index is cast to and from LineEnding, so this order has to match the enum's numeric
    // values.
    for (const LineEnding ending :
         {LineEnding::None, LineEnding::Cr, LineEnding::Lf, LineEnding::CrLf})
        m_ending->addItem(QString::fromLatin1(LineEndingName(ending).data(),
                                              static_cast<int>(LineEndingName(ending).size())));
    m_ending->setCurrentIndex(static_cast<int>(command.ending));
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("CommandPreview"));
    m_preview->setAccessibleDescription(QStringLiteral("The bytes the command sends, in hex"));
    m_preview->setWordWrap(true);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *form = new QFormLayout;
    const auto row = [&](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row(QStringLiteral("&Name:"), m_name);
    row(QStringLiteral("&Kind:"), m_kind);
    row(QStringLiteral("&Command:"), m_payload);
    row(QStringLiteral("&Line ending:"), m_ending);
    row(QStringLiteral("Sends:"), m_preview);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CommandEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CommandEditor::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected after the fields are filled, so one explicit call below draws the first preview.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { showPreview(); });
    connect(m_ending, &QComboBox::currentIndexChanged, this, [this] { showPreview(); });
    connect(m_payload, &QLineEdit::textChanged, this, [this] { showPreview(); });
    showPreview();
}

// Index 1 is the Hex row, as set up in the constructor; reordering the kinds would swap text and
// hex.
SavedCommand CommandEditor::command() const {
    return {toLocaleBytes(m_name->text()), m_kind->currentIndex() == 1,
            toLocaleBytes(m_payload->text()), static_cast<LineEnding>(m_ending->currentIndex())};
}

void CommandEditor::accept() {
    if (m_name->text().trimmed().isEmpty()) {
        m_name->setFocus();
        // The preview label doubles as the message line; the next change of kind, payload or
        // ending puts the bytes back.
        m_preview->setText(QStringLiteral("A command needs a name."));
        return;
    }
    QDialog::accept();
}

void CommandEditor::showPreview() {
    const std::string bytes = CommandBytes(command());
    // The bytes A, T, CR show as "41 54 0D".
    m_preview->setText(
        bytes.empty() ? QStringLiteral("nothing")
                      : QString::fromLatin1(QByteArray::fromStdString(bytes).toHex(' ').toUpper()));
}
