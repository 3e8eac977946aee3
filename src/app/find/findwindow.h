// Find in the receive pane: text, with or without case, or hex bytes; next and previous.
#pragma once

#include "core/findpattern.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class RxPane;

class FindWindow : public QWidget {
    Q_OBJECT
public:
    // The pane outlives the window.
    explicit FindWindow(RxPane &pane, QWidget *parent = nullptr);

    QLineEdit *m_pattern = nullptr;
    QCheckBox *m_hex = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_status = nullptr;

    // Selects the next or the previous match and scrolls it into view.
    void findNext();
    void findPrevious();
    // Counts again when the pane changed; the timer calls it while the window is shown.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void step(bool forward);
    void recount(bool patternChanged);
    void showCount();

    RxPane &m_pane;
    QTimer *m_watch = nullptr;
    std::vector<FindMatch> m_matches;
    bool m_badPattern = false;
    std::uint64_t m_generation = 0;
    std::size_t m_length = 0;
    std::optional<FindMatch> m_selected; // the match this window selected last
};
