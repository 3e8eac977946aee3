// The transmit pane's history: what was sent from it, recalled with Alt+Up and Alt+Down, and
// kept in a file across sessions.
#pragma once

#include "app/kit/txlink.h"
#include "core/txhistory.h"

#include <QObject>
#include <QString>

#include <exception>
#include <string_view>

class QPlainTextEdit;

class TxHistoryKeys : public QObject {
    Q_OBJECT
public:
    // Up and Down move the caret in a pane of several lines; Alt with them is free there.
    static constexpr Qt::Key kOlder = Qt::Key_Up;
    static constexpr Qt::Key kNewer = Qt::Key_Down;

    // Reads the history from storePath and watches the pane's keys; a file that cannot be
    // read or written is told once through notify, and the history goes on for the session.
    TxHistoryKeys(QPlainTextEdit &pane, QString storePath, Notify notify);

    // A send from the pane went out: kept, and written to the file.
    void sent(std::string_view bytes);
    [[nodiscard]] const TxHistory &history() const { return m_history; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const std::string &bytes);
    void tell(const std::exception &failure);

    QPlainTextEdit &m_pane;
    QString m_storePath;
    Notify m_notify;
    TxHistory m_history;
    bool m_told = false;
};
