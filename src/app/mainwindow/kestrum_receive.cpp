// The main window's receive path, in the order a chunk takes it: drain, render, stamp, append,
// flush at the bound, end of the batch; and ClearRx.
#include "app/mainwindow/kestrum_receive.h"
#include "app/kit/appclock.h"
#include "app/kit/errorbox.h"
#include "app/mainwindow/countlabel.h"
#include "app/mainwindow/kestrum.h"
#include "app/pane/rxpane.h"
#include "core/clock.h"
#include "core/render.h"
#include "sys/textfile.h"

#include <QCheckBox>

#include <algorithm>
#include <chrono>
#include <utility>

std::array<std::uint8_t, 2048> RxBuffer{};
std::uint16_t RxLength = 0;

namespace {
std::string messageOf(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return {};
    }
}
} // namespace

ReceivePath::ReceivePath(TForm1 &form) : m_form(form) {
    form.Comm1.OnDataWaiting = [this] {
        QMetaObject::invokeMethod(
            &m_form, [this] { drain(); }, Qt::QueuedConnection);
    };
    form.Comm1.OnReceiveData = [this](TComm *sender, const std::uint8_t *buffer,
                                      std::uint16_t length) {
        m_form.Comm1ReceiveData(sender, buffer, length);
    };
}

void ReceivePath::drain() {
    ++m_openBatches; // one widget update for everything that waited
    // A flood must leave room for the user's input and the repaints between drains.
    Guarded([this] { m_form.Comm1.DeliverReceivedData(std::chrono::milliseconds(8)); });
    endBatch();
    // Shown only now: the box's own event loop delivers further chunks, and the pane must
    // be whole before it opens.
    showFailure();
}

void TForm1::Comm1ReceiveData(TComm *sender, const std::uint8_t *buffer,
                              std::uint16_t bufferLength) {
    m_receive.HandleReceivedData(sender, buffer, bufferLength);
}

void ReceivePath::HandleReceivedData(TComm *, const std::uint8_t *bytes, std::uint16_t length) {
    ++m_openBatches; // the caret goes to the end also when the flush fails
    try {
        takeChunk(bytes, length);
    } catch (...) {
        if (!m_failure)
            m_failure = std::current_exception();
    }
    endBatch();
    if (m_openBatches == 0)
        showFailure();
}

void ReceivePath::takeChunk(const std::uint8_t *bytes, std::uint16_t length) {
    if (length > RxBuffer.size()) { // never from the port; kept whole rather than overrun
        takeChunk(bytes, static_cast<std::uint16_t>(RxBuffer.size()));
        takeChunk(bytes + RxBuffer.size(), static_cast<std::uint16_t>(length - RxBuffer.size()));
        return;
    }
    std::copy_n(bytes, length, RxBuffer.begin());
    RxLength = length;
    const std::string_view chunk(reinterpret_cast<const char *>(RxBuffer.data()), RxLength);
    m_positions.feed(chunk); // first, so that a failing flush cannot keep a sentence from it
    m_form.WINRx->appendText(rendered(chunk));
    flushAtBound();
}

const std::string &ReceivePath::rendered(std::string_view chunk) {
    // Appended, not assigned: moving the stamp in would give the buffer's capacity away.
    m_chunkText.clear();
    m_chunkText += ClockStamp(m_form.SelClock->isChecked(), AppClock());
    RenderChunkInto(m_chunkText, chunk, m_form.SelRxHEX->isChecked(),
                    m_form.SelHEX2ASC->isChecked());
    return m_chunkText;
}

void ReceivePath::flushAtBound() {
    RxPane &pane = *m_form.WINRx;
    if (pane.length() >= kRxPaneLimit) {
        FlushPaneToLog();
        pane.clear();
    }
    m_count = pane.length();
}

void ReceivePath::FlushPaneToLog() {
    const RxPane &pane = *m_form.WINRx;
    if (m_form.SelAutoSave->isChecked() && !AutoSaveFileName.empty() && pane.length() > 0)
        FlushAutoSaveLog(AutoSaveFileName, AutoSaveLog, pane.text());
}

void ReceivePath::endBatch() {
    if (--m_openBatches > 0)
        return;
    m_form.WINRx->followEnd();
    if (m_count)
        m_form.RxByteCnt->setCount(QString::number(*m_count));
    m_count.reset();
}

void ReceivePath::showFailure() {
    const std::exception_ptr failure = std::exchange(m_failure, nullptr);
    if (!failure || m_failureShown)
        return; // its box is up already; the next chunk retries anyway
    const std::string message = messageOf(failure);
    if (message == m_dismissed &&
        std::chrono::steady_clock::now() - m_dismissedAt < kSameFailureQuiet)
        return; // the user has just read it; the pane keeps the text and the flush retries
    m_failureShown = true;
    Guarded([&failure] { std::rethrow_exception(failure); });
    m_failureShown = false;
    m_dismissed = message;
    m_dismissedAt = std::chrono::steady_clock::now();
}

void TForm1::BT_CLR_RXClick() {
    m_receive.FlushPaneToLog();
    WINRx->clear();
    RxByteCnt->setText(QString());
}
