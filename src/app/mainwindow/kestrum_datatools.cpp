// The windows that work with the data, wired to the main window's port, receive path and
// transmit path: record raw, replay capture, find, commands with the transmit history, send file.
#include "app/commands/commandswindow.h"
#include "app/commands/txhistorykeys.h"
#include "app/find/findwindow.h"
#include "app/kit/notices.h"
#include "app/kit/userfiles.h"
#include "app/mainwindow/kestrum.h"
#include "app/recordraw/recordrawwindow.h"
#include "app/replay/replaywindow.h"
#include "app/sendfile/sendfilewindow.h"

namespace {
// The show methods here each build their window on the first call, keep it in a member of TForm1
// and then hand it to bringUp, so a later call brings up the same object again. Commands and send
// file reach the port through txLink, replay feeds its chunks into m_receive, and record raw and
// find work on the capture and the pane the main window already has. Messages from these windows
// go to the notices hub through notifyAs, under the window's own source name.
template <class Window> void bringUp(Window &window) {
    window.show();
    window.raise();
    window.activateWindow();
}
} // namespace

// The lambdas ask Comm1 at each call, so a window made while the port was closed sees a later open
// or a new speed. They capture this, so a link must not be used after the form is gone.
TxLink TForm1::txLink() {
    return {[this](std::string_view bytes) { return m_transmit.send(bytes); },
            [this] { return Comm1.isOpen(); }, [this] { return Comm1.WriteRoom(); },
            [this] { return Comm1.WrittenBytes(); }, [this] { return Comm1.BaudRate(); }};
}

// The source is captured by value because the returned function outlives the caller's temporary
// string.
Notify TForm1::notifyAs(const QString &source) {
    return [source](const QString &message) { Notices::hub().post(source, message); };
}

// Dereferences WINTx, so CreateControls must have run.
void TForm1::CreateTxHistory() {
    m_txHistory = new TxHistoryKeys(*WINTx, UserFilePath(QStringLiteral("tx-history.txt")),
                                    notifyAs(QStringLiteral("Tx history")));
}

void TForm1::ShowRecordRaw() {
    if (!m_recordRaw)
        m_recordRaw = std::make_unique<RecordRawWindow>(m_receive.rawCapture(),
                                                        notifyAs(QStringLiteral("Record raw")));
    bringUp(*m_recordRaw);
}

void TForm1::ShowReplay() {
    if (!m_replay) {
        // Each batch of the replay is one batch of the receive path, as a drain of the port is.
        ReplayTarget target{[this] { return Comm1.isOpen(); },
                            [this](const std::vector<std::string_view> &chunks) {
                                // The batch needs a name: it then lasts until the lambda returns
                                // and spans every take below, where an unnamed temporary would end
                                // before the first one.
                                const ReceivePath::Batch batch(m_receive);
                                for (const std::string_view chunk : chunks)
                                    m_receive.take(chunk);
                            }};
        m_replay =
            std::make_unique<ReplayWindow>(std::move(target), notifyAs(QStringLiteral("Replay")));
    }
    bringUp(*m_replay);
}

void TForm1::ShowFind() {
    // The pane is a child widget, deleted by the QWidget base after the members, so this window
    // goes before the pane it was given.
    if (!m_find)
        m_find = std::make_unique<FindWindow>(*WINRx);
    bringUp(*m_find);
}

void TForm1::ShowCommands() {
    if (!m_commands)
        m_commands =
            std::make_unique<CommandsWindow>(txLink(), notifyAs(QStringLiteral("Commands")),
                                             UserFilePath(QStringLiteral("commands.txt")));
    bringUp(*m_commands);
}

void TForm1::ShowSendFile() {
    if (!m_sendFile)
        m_sendFile =
            std::make_unique<SendFileWindow>(txLink(), notifyAs(QStringLiteral("Send file")));
    bringUp(*m_sendFile);
}
