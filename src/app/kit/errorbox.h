// The application's error box and the guard that every event handler runs inside.
#pragma once

#include <QString>

#include <exception>
#include <functional>

// Appends "." when the last character sorts after "." (so "...!", "...)" and "... " get none).
[[nodiscard]] QString WithFullStop(const QString &message);

// Receives the message with its full stop already applied. Tests put a recorder here so that
// no modal box blocks them; an empty function restores the real box.
using ErrorPresenter = std::function<void(const QString &message)>;
void SetErrorPresenter(ErrorPresenter presenter);

// Title "Kestrum", an error icon, OK; returns when the user has closed it.
void ShowErrorMessage(const QString &message);
void ShowException(const std::exception &e);

// While one is alive, a guarded handler hands its failure to the program code that
// triggered it (a check box set by start-up) instead of showing it.
class FailureCapture {
public:
    FailureCapture();
    ~FailureCapture();
    FailureCapture(const FailureCapture &) = delete;
    FailureCapture &operator=(const FailureCapture &) = delete;

    [[nodiscard]] static FailureCapture *active();
    void take(std::exception_ptr failure);
    void rethrowIfFailed();

private:
    FailureCapture *m_outer;
    std::exception_ptr m_failure;
};

// Nothing may cross Qt's event loop: a failure ends the handler and is shown here.
template <class Handler> void Guarded(Handler &&handler) noexcept {
    try {
        handler();
    } catch (...) {
        if (FailureCapture *capture = FailureCapture::active()) {
            capture->take(std::current_exception());
            return;
        }
        try {
            throw;
        } catch (const std::exception &e) {
            ShowException(e);
        } catch (...) {
            ShowErrorMessage(QStringLiteral("Unknown error"));
        }
    }
}
