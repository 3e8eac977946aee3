// The application's error box and the failure capture of handlers run by program code.
#include "app/kit/errorbox.h"
#include "app/kit/localetext.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {
ErrorPresenter presenter;
// Head of a chain linked through m_outer: each capture puts itself in front and its destructor
// puts the outer one back, so captures must end in the reverse order of their making.
FailureCapture *innermost = nullptr;
} // namespace

QString WithFullStop(const QString &message) {
    // "Port 3" becomes "Port 3."; a closing "." does not sort after itself, so it is not doubled.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void SetErrorPresenter(ErrorPresenter p) {
    presenter = std::move(p);
}

void ShowErrorMessage(const QString &message) {
    const QString text = WithFullStop(message);
    if (presenter) {
        presenter(text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Kestrum"), text,
                          QMessageBox::Ok);
}

void ShowException(const std::exception &e) {
    ShowErrorMessage(fromLocaleBytes(e.what()));
}

FailureCapture::FailureCapture() : m_outer(innermost) {
    innermost = this;
}

FailureCapture::~FailureCapture() {
    innermost = m_outer;
}

FailureCapture *FailureCapture::active() {
    return innermost;
}

void FailureCapture::take(std::exception_ptr failure) {
    // The first failure is kept; later ones are dropped.
    if (!m_failure)
        m_failure = std::move(failure);
}

void FailureCapture::rethrowIfFailed() {
    // The exchange empties m_failure before the throw, so a second call does not raise the same
    // failure again.
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}
