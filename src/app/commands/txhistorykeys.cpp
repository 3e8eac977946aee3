// Recalling the transmit history into the pane, and its file.
#include "app/commands/txhistorykeys.h"

#include "app/kit/localetext.h"
#include "app/kit/memotext.h"
#include "app/kit/userfiles.h"
#include "sys/textfile.h"

#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <utility>

// Lets the user step through earlier sends with two key combinations and keeps them in a file. The
// object is the pane's child and filters its events, so it must not outlive the pane it refers to.
// sent() feeds the history, eventFilter() reads from it, and a file failure leaves the in-memory
// history working.
TxHistoryKeys::TxHistoryKeys(QPlainTextEdit &pane, QString storePath, Notify notify)
    : QObject(&pane), m_pane(pane), m_storePath(std::move(storePath)), m_notify(std::move(notify)) {
    try {
        m_history.loadText(ReadFileIfThere(m_storePath));
    } catch (const std::exception &e) {
        tell(e);
    }
    pane.installEventFilter(this);
}

void TxHistoryKeys::sent(std::string_view bytes) {
    m_history.add(bytes);
    try {
        // The whole history is rewritten after each send.
        WriteCaptureFile(QFile::encodeName(m_storePath).toStdString(), m_history.toText());
    } catch (const std::exception &e) {
        tell(e); // the send itself went out
    }
}

bool TxHistoryKeys::eventFilter(QObject *watched, QEvent *event) {
    if (watched != &m_pane || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The modifiers must be exactly Alt; Alt+Shift+Up goes on to the pane.
    if (key->modifiers() != Qt::AltModifier || (key->key() != kOlder && key->key() != kNewer))
        return false;
    const std::optional<std::string> recalled =
        key->key() == kOlder ? m_history.older(MemoBytes(m_pane)) : m_history.newer();
    if (recalled)
        show(*recalled);
    // Swallowed even when there is nothing to recall, so the pane never acts on these keys.
    return true;
}

void TxHistoryKeys::show(const std::string &bytes) {
    // The pane shows CR LF as one line break, as it was typed.
    QString text = fromLocaleBytes(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pane.setPlainText(text);
    m_pane.moveCursor(QTextCursor::End);
}

void TxHistoryKeys::tell(const std::exception &failure) {
    // exchange sets the flag and returns its old value, so only the first failure gets through.
    if (std::exchange(m_told, true))
        return;
    m_notify(QStringLiteral("The transmit history is kept for this session only: %1")
                 .arg(fromLocaleBytes(failure.what())));
}
