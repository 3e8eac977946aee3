// The find window: the pattern read from its controls, matches counted as the pane changes.
#include "app/find/findwindow.h"

#include "app/kit/localetext.h"
#include "app/pane/rxpane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// In milliseconds. A change of the pane that reaches this window by no signal shows in the count
// about a quarter of a second later.
constexpr int kWatchMs = 250;
}

// The controls are children of the window, so Qt deletes them with it; the pane is only referred
// to.
FindWindow::FindWindow(RxPane &pane, QWidget *parent) : QWidget(parent, Qt::Window), m_pane(pane) {
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QStringLiteral("Find"));

    m_pattern = new QLineEdit(this);
    m_pattern->setObjectName(QStringLiteral("FindPattern"));
    m_pattern->setAccessibleName(QStringLiteral("Find what"));
    m_pattern->setAccessibleDescription(
        QStringLiteral("Text, or hex bytes such as 0D 0A 24 with Hex bytes checked"));
    m_hex = new QCheckBox(QStringLiteral("&Hex bytes"), this);
    m_hex->setObjectName(QStringLiteral("FindHex"));
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("FindMatchCase"));
    m_previous = new QPushButton(QStringLiteral("&Previous"), this);
    m_previous->setObjectName(QStringLiteral("FindPrevious"));
    m_next = new QPushButton(QStringLiteral("&Next"), this);
    m_next->setObjectName(QStringLiteral("FindNext"));
    m_next->setDefault(true);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("FindCount"));
    m_count->setAccessibleDescription(QStringLiteral("Matches"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("FindStatus"));
    m_status->setAccessibleDescription(QStringLiteral("Find status"));
    m_status->setWordWrap(true);

    auto *patternRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Find &what:"), this);
    // Gives the label's Alt+W to the pattern edit.
    label->setBuddy(m_pattern);
    patternRow->addWidget(label);
    patternRow->addWidget(m_pattern, 1);
    auto *options = new QHBoxLayout;
    options->addWidget(m_hex);
    options->addWidget(m_matchCase);
    options->addStretch(1);
    options->addWidget(m_previous);
    options->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(patternRow);
    layout->addLayout(options);
    layout->addWidget(m_count);
    layout->addWidget(m_status);
    layout->addStretch(1);
    resize(480, 140);

    m_watch = new QTimer(this);
    m_watch->setInterval(kWatchMs);
    connect(m_watch, &QTimer::timeout, this, [this] { refresh(); });
    connect(m_pattern, &QLineEdit::textChanged, this, [this] { recount(true); });
    // The window is a plain QWidget, not a QDialog, so Enter in the edit needs its own connection
    // to start a search.
    connect(m_pattern, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // Case means nothing for hex bytes. The disabled box keeps its tick, which counts again once
    // hex is switched off.
    connect(m_hex, &QCheckBox::toggled, this, [this](bool hex) {
        m_matchCase->setEnabled(!hex);
        recount(true);
    });
    connect(m_matchCase, &QCheckBox::toggled, this, [this] { recount(true); });
    connect(m_previous, &QPushButton::clicked, this, [this] { findPrevious(); });
    connect(m_next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(&m_pane, &RxPane::textEdited, this, [this] { recount(false); });
    // Sets the starting state: with an empty pattern the count is blank and both buttons are
    // disabled.
    recount(true);
}

void FindWindow::findNext() {
    step(true);
}

void FindWindow::findPrevious() {
    step(false);
}

// Compares two numbers before paying for a full search. The length catches added text; the
// generation catches a pane that was emptied and filled to the same length again.
void FindWindow::refresh() {
    if (m_pane.textGeneration() != m_generation || m_pane.length() != m_length)
        recount(false);
}

// Searches the whole pane anew. A changed pattern clears the status; a changed pane keeps it, so
// that a note set earlier stays readable.
void FindWindow::recount(bool patternChanged) {
    if (patternChanged)
        m_status->clear();
    else if (m_pane.textGeneration() != m_generation && m_selected) {
        // The selected match lay in text that is gone: say so rather than point at its place.
        m_status->setText(QStringLiteral("The pane was emptied at its bound since the last match: "
                                         "the matches are now those of what it holds."));
        m_selected.reset();
    }
    // Stored only after the test above, which needs the old generation.
    m_generation = m_pane.textGeneration();
    m_length = m_pane.length();
    m_matches.clear();
    m_badPattern = false;
    const QString pattern = m_pattern->text();
    if (m_hex->isChecked()) {
        const auto bytes = ParseHexBytes(pattern.toStdString());
        // A blank field is no mistake; only other text that fails to parse is reported.
        m_badPattern = !bytes && !pattern.trimmed().isEmpty();
        if (bytes)
            m_matches = FindHexBytes(m_pane.text(), *bytes);
    } else if (!pattern.isEmpty()) {
        m_matches = FindText(m_pane.text(), toLocaleBytes(pattern), m_matchCase->isChecked());
    }
    // Position and length must both still be in the list, or "Match 3 of 7" would count a match
    // that no longer exists.
    if (m_selected && std::find(m_matches.begin(), m_matches.end(), *m_selected) == m_matches.end())
        m_selected.reset(); // edited away
    showCount();
}

// Refreshes first, so that the index found below belongs to the pane's present text.
void FindWindow::step(bool forward) {
    refresh();
    const bool selection = m_pane.selectionStart() != m_pane.selectionEnd();
    // Starts beyond the current selection, so the same match is not found again: with 10 to 14
    // selected, next looks from 14 and previous from 10.
    const std::size_t from = !selection ? m_pane.caretPosition()
                             : forward  ? m_pane.selectionEnd()
                                        : m_pane.selectionStart();
    const std::optional<FindStep> found = StepToMatch(m_matches, from, forward);
    if (!found) {
        showCount();
        return;
    }
    const FindMatch match = m_matches[found->index];
    m_selected = match;
    m_pane.setSelection(match.pos, match.pos + match.length);
    // The note about the emptied pane may have been set by this very step's refresh, so a step
    // without a wrap leaves it. It is known by its first words, "The pane", which must stay the
    // same as in recount.
    if (found->wrapped)
        m_status->setText(forward ? QStringLiteral("Went on from the start.")
                                  : QStringLiteral("Went on from the end."));
    else if (!m_status->text().startsWith(QStringLiteral("The pane")))
        m_status->clear();
    showCount();
}

// The order of the cases matters: a bad hex pattern also has no matches and would otherwise read
// "No match".
void FindWindow::showCount() {
    if (m_badPattern) {
        m_count->setText(QStringLiteral("Not hex bytes: pairs of hex digits such as 0D 0A 24."));
    } else if (m_pattern->text().isEmpty()) {
        m_count->setText(QString());
    } else if (m_matches.empty()) {
        m_count->setText(QStringLiteral("No match"));
    } else if (m_selected) {
        // The search succeeds because recount drops a selected match that is not in the list. The
        // 1 added below turns index 2 into "Match 3".
        const auto at = std::find(m_matches.begin(), m_matches.end(), *m_selected);
        m_count->setText(
            QStringLiteral("Match %1 of %2").arg(at - m_matches.begin() + 1).arg(m_matches.size()));
    } else {
        m_count->setText(m_matches.size() == 1
                             ? QStringLiteral("1 match")
                             : QStringLiteral("%1 matches").arg(m_matches.size()));
    }
    // Enter in the pattern edit still reaches step, which copes with an empty list.
    m_previous->setEnabled(!m_matches.empty());
    m_next->setEnabled(!m_matches.empty());
}

// The timer stands still while the window is hidden, so the count is brought up to date before it
// starts again. Selecting the old pattern lets typing replace it.
void FindWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refresh();
    m_watch->start();
    m_pattern->setFocus();
    m_pattern->selectAll();
}

void FindWindow::hideEvent(QHideEvent *event) {
    m_watch->stop();
    QWidget::hideEvent(event);
}

// A plain QWidget does not close on Escape by itself. Closing hides the window, and hideEvent then
// stops the timer.
void FindWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
