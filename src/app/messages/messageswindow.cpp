// The Messages window: a read-only text of the notices, so that a selection copies as it reads.
#include "app/messages/messageswindow.h"
#include "app/kit/notices.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the window and keeps its text in step with the shared notice hub. Notices already in the
// hub are loaded once, at the end of construction; later ones arrive through its signal and are
// appended one by one. Both ways format a notice with the same function, so old and new lines look
// alike.
MessagesWindow::MessagesWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Messages"));
    setWindowTitle(QStringLiteral("Messages"));

    List = new QPlainTextEdit(this);
    List->setObjectName(QStringLiteral("List"));
    List->setReadOnly(true);
    List->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Read-only text still takes the keyboard's selection, so Ctrl+A, Ctrl+C copy from it.
    List->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Past this limit the oldest lines drop off the top. A notice with line breaks in its text
    // takes several blocks, so fewer notices may then fit.
    List->setMaximumBlockCount(static_cast<int>(Notices::kKept));
    List->setPlaceholderText(QStringLiteral("No messages."));
    List->setAccessibleName(QStringLiteral("Messages"));
    List->setAccessibleDescription(
        QStringLiteral("The program's notices of this run, the oldest first, each with its time"));

    CopyAll = new QPushButton(QStringLiteral("&Copy all"), this);
    CopyAll->setObjectName(QStringLiteral("CopyAll"));
    CopyAll->setToolTip(QStringLiteral("Copies every message to the clipboard"));
    Clear = new QPushButton(QStringLiteral("C&lear"), this);
    Clear->setObjectName(QStringLiteral("Clear"));
    Clear->setToolTip(QStringLiteral("Empties the list"));
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CopyAll);
    buttons->addWidget(Clear);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(List);
    layout->addLayout(buttons);
    resize(560, 260);

    Notices &hub = Notices::hub();
    // The window is the connection's context, so the connection ends with it and the lambda cannot
    // run on a deleted List.
    connect(&hub, &Notices::posted, this,
            [this](const Notice &notice) { List->appendPlainText(LineOf(notice)); });
    connect(&hub, &Notices::cleared, List, &QPlainTextEdit::clear);
    connect(CopyAll, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(List->toPlainText()); });
    // Goes to the hub, not to List: the view is emptied by the hub's cleared signal.
    connect(Clear, &QPushButton::clicked, &hub, &Notices::clear);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    fill();
}

QString MessagesWindow::LineOf(const Notice &notice) {
    const QString time = notice.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Source "Open" with text "cannot open COM3" reads "Open: cannot open COM3" after the time and
    // two spaces; without a source the colon goes too.
    return notice.source.isEmpty()
               ? time + QStringLiteral("  ") + notice.text
               : time + QStringLiteral("  ") + notice.source + QStringLiteral(": ") + notice.text;
}

void MessagesWindow::fill() {
    QStringList lines;
    for (const Notice &notice : Notices::hub().list())
        lines << LineOf(notice);
    // Replaces the whole text, so a repeated call duplicates nothing; with no notices the text is
    // empty and the placeholder shows.
    List->setPlainText(lines.join(QLatin1Char('\n')));
}
