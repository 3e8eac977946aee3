// The program's one place for notices: standard error, the Messages window, the control concerned.
#pragma once

#include "core/noticethrottle.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <ostream>

struct Notice {
    QDateTime time;
    QString source; // what it concerns, as the Messages window names it: "Tx", "Settings"
    QString text;
    quint64 count = 1; // the posts this entry stands for: more than 1 for a repeat counted
};

// Post from the UI thread. A notice never opens a window of its own: the user looks in the
// Messages window or at the control's tooltip when they choose to.
class Notices : public QObject {
    Q_OBJECT
public:
    // The one hub of the application.
    static Notices &hub();

    // Writes "kestrum: <text>" to standard error, keeps it with its time for the Messages
    // window, and puts it on the tooltip and accessible description of the control given, or
    // else the one attached to the source, until the next notice for it or ClearNotice. The
    // same text again within a second is only counted, and told with its count once the
    // second is over.
    void post(const QString &source, const QString &text, QWidget *control = nullptr);
    // The control that shows the notices of `source` posted without one.
    void attach(const QString &source, QWidget *control);

    // Oldest first; the oldest are dropped beyond kKept.
    [[nodiscard]] const std::deque<Notice> &list() const { return m_list; }
    static constexpr std::size_t kKept = 1000;
    void clear();

    // Where the lines go; standard error unless a test says otherwise.
    void setStream(std::ostream *stream) { m_stream = stream; }

signals:
    void posted(const Notice &notice);
    void cleared();

private:
    explicit Notices(QObject *parent);
    ~Notices() override;
    void write(const NoticeThrottle::Line &line);
    void scheduleDue();

    struct Target {
        QString source;
        QPointer<QWidget> control;
    };
    NoticeThrottle m_throttle;
    QHash<QString, Target> m_targets; // the latest post's source and control, by text
    QHash<QString, QPointer<QWidget>> m_attached;
    QTimer m_due;
    std::deque<Notice> m_list;
    std::ostream *m_stream;
};

// What the control does, on its tooltip and accessible description, with its latest notice.
void ExplainControl(QWidget *control, const QString &explanation);
// The control's latest notice, shown before its explanation; empty takes it away.
void ShowNoticeOn(QWidget *control, const QString &notice);
inline void ClearNotice(QWidget *control) {
    ShowNoticeOn(control, QString());
}
