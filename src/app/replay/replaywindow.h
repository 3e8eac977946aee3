// "Replay capture...": a raw capture fed through the receive path as if the port had sent it.
#pragma once

#include "app/kit/txlink.h"
#include "core/pacing.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

// What the replay reaches of the main window.
struct ReplayTarget {
    std::function<bool()> portOpen;
    // The chunks as one batch, each handled as the port hands a chunk over.
    std::function<void(const std::vector<std::string_view> &chunks)> receive;
};

class ReplayWindow : public QWidget {
    Q_OBJECT
public:
    ReplayWindow(ReplayTarget target, Notify notify, QWidget *parent = nullptr);
    ~ReplayWindow() override;

    QLineEdit *m_path = nullptr;
    QPushButton *m_browse = nullptr;
    QLabel *m_timingState = nullptr;
    QRadioButton *m_asRecorded = nullptr;
    QRadioButton *m_atSpeed = nullptr;
    QComboBox *m_speed = nullptr;
    QRadioButton *m_fast = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_stop = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_status = nullptr;

    void startClick();
    void pauseClick(); // pauses, or resumes a paused replay
    void stopClick();
    [[nodiscard]] bool running() const { return !m_plan.empty() && !m_paused; }

    // Reads the timing file beside the capture named, and says what it found; choosePace
    // picks "as recorded" when it matches, for a capture just chosen.
    void checkTiming(bool choosePace);

private:
    void tick();
    void finish(const QString &why);
    void showProgress();
    void showButtons();
    [[nodiscard]] std::int64_t elapsedMs() const;

    ReplayTarget m_target;
    Notify m_notify;
    QTimer *m_timer = nullptr;

    std::string m_capture;
    std::vector<TimingEntry> m_timing; // empty: none, or one that does not match
    std::vector<ReplayChunk> m_plan;   // empty: not replaying
    std::size_t m_next = 0;
    bool m_paced = true;
    bool m_paused = false;
    QElapsedTimer m_clock;
    QElapsedTimer m_shown;            // since the progress was last shown
    std::int64_t m_elapsedBefore = 0; // of the stretches before the last pause
    QString m_mismatchTold;           // the timing file whose mismatch was posted last
};
