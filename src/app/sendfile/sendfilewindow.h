// "Send file...": a file's bytes down the line, whole and in order, paced if asked.
#pragma once

#include "app/kit/txlink.h"
#include "core/pacing.h"

#include <QElapsedTimer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Declares the window that sends a file through a TxLink, stepped by its own timer. The click
// handlers and widgets are public, while the counters and the steps of the send are private. The
// handlers start a send or ask for its end, and tick carries it on until end clears m_pieces.
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

class SendFileWindow : public QWidget {
    Q_OBJECT
public:
    SendFileWindow(TxLink link, Notify notify, QWidget *parent = nullptr);

    // The widgets belong to the window through Qt's parent link, so these pointers are never
    // deleted by hand.
    QLineEdit *m_path = nullptr;
    QPushButton *m_browse = nullptr;
    QRadioButton *m_noPause = nullptr;
    QRadioButton *m_perLine = nullptr;
    QRadioButton *m_perChunk = nullptr;
    QSpinBox *m_chunkSize = nullptr;
    QSpinBox *m_pauseLength = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_status = nullptr;

    void sendClick();
    void cancelClick();
    [[nodiscard]] bool sending() const { return !m_pieces.empty(); }

private:
    void tick();
    void queueMore();
    void end(const QString &outcome, bool notify);
    void showProgress(bool now);
    [[nodiscard]] std::uint64_t wentOut() const;

    TxLink m_link;
    Notify m_notify;
    QTimer *m_timer = nullptr;

    std::string m_bytes;
    std::vector<SendPiece> m_pieces; // empty: not sending
    std::size_t m_piece = 0;         // the piece being queued
    std::size_t m_pieceQueued = 0;   // of its bytes
    // Bytes the link has accepted in this send; wentOut never exceeds it.
    std::uint64_t m_queued = 0;
    std::uint64_t m_writtenAtStart = 0;
    std::uint64_t m_pauses = 0, m_pausesDone = 0;
    std::int64_t m_pauseMs = 0;
    // Set when a piece with a pause after it is fully queued; nothing more is queued until the
    // line has caught up.
    bool m_drainBeforePause = false;
    std::optional<std::int64_t> m_pauseUntil; // on m_clock
    bool m_cancelling = false;
    // On m_clock: when the present stretch without room began.
    std::optional<std::int64_t> m_noRoomSince;
    QElapsedTimer m_clock;
    std::int64_t m_shownAt = -1000;
};
