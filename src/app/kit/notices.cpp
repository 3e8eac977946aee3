// The notice hub: one line per notice and second on standard error, the list, the controls.
#include "app/kit/notices.h"
#include "app/kit/localetext.h"

#include <QCoreApplication>

#include <iostream>

namespace {
const char *const kExplanation = "kestrumExplanation";
const char *const kNotice = "kestrumNotice";

QString lineText(const NoticeThrottle::Line &line) {
    QString text = QString::fromStdString(line.text);
    if (line.count > 1)
        text += QStringLiteral(" (repeated %1 times)").arg(line.count);
    return text;
}

// Notice and explanation are stored apart as properties of the control, so setting one keeps the
// other. The notice comes first, and the line break is added just when both have text.
void showOn(QWidget *control) {
    const QString explanation = control->property(kExplanation).toString();
    const QString notice = control->property(kNotice).toString();
    QString both = notice;
    if (!notice.isEmpty() && !explanation.isEmpty())
        both += QLatin1Char('\n');
    both += explanation;
    control->setToolTip(both);
    control->setAccessibleDescription(both);
}
} // namespace

Notices &Notices::hub() {
    // Owned by the application, so its timer goes with the application's event loop.
    static QPointer<Notices> hub;
    // The QPointer turns null when the application deletes the hub, so this test never sees a
    // dangling pointer.
    if (!hub)
        hub = new Notices(QCoreApplication::instance());
    return *hub;
}

Notices::Notices(QObject *parent) : QObject(parent), m_stream(&std::cerr) {
    m_due.setSingleShot(true);
    connect(&m_due, &QTimer::timeout, this, [this] {
        for (const NoticeThrottle::Line &line : m_throttle.Due(NoticeThrottle::Clock::now()))
            write(line);
        scheduleDue();
    });
}

// Asking for what is due kQuiet from now brings forward lines still waiting. They go straight to
// the stream, past the list, the controls and the signal.
Notices::~Notices() {
    // The repeats counted in the program's last second are still told.
    for (const NoticeThrottle::Line &line :
         m_throttle.Due(NoticeThrottle::Clock::now() + NoticeThrottle::kQuiet))
        *m_stream << "kestrum: " << toLocaleBytes(lineText(line)) << std::endl;
}

void Notices::attach(const QString &source, QWidget *control) {
    m_attached.insert(source, control);
}

void Notices::post(const QString &source, const QString &text, QWidget *control) {
    // Stored before the throttle is asked, because write() looks the target up by the text. A
    // control passed in wins over the one attached to the source; with neither, the notice has no
    // control to show on. A repeat of the same text replaces the target.
    m_targets.insert(text, Target{source, control ? control : m_attached.value(source).data()});
    if (const auto line = m_throttle.Post(text.toStdString(), NoticeThrottle::Clock::now()))
        write(*line);
    else
        scheduleDue();
}

void Notices::write(const NoticeThrottle::Line &line) {
    // The text with its repeat count goes to the stream, list and control, while the target is
    // found by the bare line.text, the key post() used.
    const QString text = lineText(line);
    *m_stream << "kestrum: " << toLocaleBytes(text) << std::endl;
    // A repeat posted later brings its target back with it.
    const Target target = m_targets.take(QString::fromStdString(line.text));
    m_list.push_back(Notice{QDateTime::currentDateTime(), target.source, text, line.count});
    if (m_list.size() > kKept)
        m_list.pop_front();
    // The empty check also guards tip[0]: "port closed" shows as "Port closed".
    if (target.control && !text.isEmpty()) {
        QString tip = text;
        tip[0] = tip[0].toUpper();
        ShowNoticeOn(target.control, tip);
    }
    emit posted(m_list.back());
}

void Notices::scheduleDue() {
    const auto next = m_throttle.NextDue();
    if (!next) {
        m_due.stop();
        return;
    }
    // Rounded up, 0.4 ms becomes 1 ms; rounded down, the timer could fire before the line is due.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(*next - NoticeThrottle::Clock::now());
    // A running timer is left alone, so a stream of posts cannot keep pushing it back. A due time
    // already past gives a negative wait, raised to 0.
    if (!m_due.isActive())
        m_due.start(std::max<int>(0, static_cast<int>(wait.count())));
}

void Notices::clear() {
    m_list.clear();
    m_targets.clear();
    // A fresh throttle forgets the repeats counted so far, so the timer has nothing left to wait
    // for. Attached controls and the tips they show stay.
    m_throttle = NoticeThrottle();
    m_due.stop();
    emit cleared();
}

void ExplainControl(QWidget *control, const QString &explanation) {
    control->setProperty(kExplanation, explanation);
    showOn(control);
}

void ShowNoticeOn(QWidget *control, const QString &notice) {
    control->setProperty(kNotice, notice);
    showOn(control);
}
