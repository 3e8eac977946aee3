// The main window's receive path, in the order a chunk takes it: drain, render, stamp, append,
// flush at the bound, end of the batch.
#include "app/mainwindow/receivepath.h"
#include "app/kit/appclock.h"
#include "app/kit/errorbox.h"
#include "app/kit/handlewatch.h"
#include "app/mainwindow/autosave.h"
#include "app/mainwindow/countlabel.h"
#include "app/mainwindow/kestrum.h"
#include "app/pane/rxpane.h"
#include "core/clock.h"
#include "core/render.h"

#include <QCheckBox>

#include <chrono>
#include <cstring>
#include <utility>

namespace {
// The port's chunks come in batches while a stream flows: no sooner than the pane draws them.
constexpr std::chrono::milliseconds kStreamBatch{250};

ClockSource::Time wallTimeOf(std::chrono::steady_clock::time_point at) {
    return std::chrono::system_clock::now() -
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::steady_clock::now() - at);
}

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

ReceivePath::ReceivePath(TForm1 &form, const AutoSave &log) : m_form(form), m_log(log) {
    form.Comm1.OnDataWaiting = [this] {
        QMetaObject::invokeMethod(
            &m_form, [this] { drain(); }, Qt::QueuedConnection);
    };
    form.Comm1.OnReceiveData = [this](TComm *, const std::uint8_t *buffer, std::uint16_t length) {
        take({reinterpret_cast<const char *>(buffer), length},
             wallTimeOf(m_form.Comm1.ChunkEndedAt()));
    };
    if (const std::optional<std::intptr_t> gapEnds = form.Comm1.WatchGapEnds(kStreamBatch)) {
        m_gapEnds = std::make_unique<HandleWatch>(*gapEnds);
        QObject::connect(m_gapEnds.get(), &HandleWatch::ready, &m_form, [this] { drain(); });
    }
}

ReceivePath::~ReceivePath() = default;

ReceivePath::Batch::Batch(ReceivePath &path) : m_path(path) {
    ++m_path.m_openBatches;
}

ReceivePath::Batch::~Batch() {
    m_path.endBatch();
}

void ReceivePath::drain() {
    const Batch batch(*this); // one widget update for everything that waited
    // A flood must leave room for the user's input and the repaints between drains.
    Guarded([this] { m_form.Comm1.DeliverReceivedData(std::chrono::milliseconds(8)); });
}

void ReceivePath::take(std::string_view chunk, ClockSource::Time at) {
    // Before anything that could fail: the recording holds what came, whatever the pane does.
    m_raw.record(
        chunk,
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
    try {
        m_positions.feed(chunk); // first, so that a failing flush cannot keep a sentence from it
        m_form.WINRx->appendText(rendered(chunk, at));
        flushAtBound();
    } catch (...) {
        if (!m_failure)
            m_failure = std::current_exception();
    }
}

void ReceivePath::takeNote(std::string_view text) {
    const Batch batch(*this);
    try {
        m_form.WINRx->appendText(text);
        flushAtBound();
    } catch (...) {
        if (!m_failure)
            m_failure = std::current_exception();
    }
}

std::string_view ReceivePath::rendered(std::string_view chunk, ClockSource::Time at) {
    const std::string stamp = ClockStamp(m_form.SelClock->isChecked(), AppClock(), at);
    const std::size_t room = stamp.size() + RenderRoom(chunk.size());
    // The buffer only grows: what it held is written over, never cleared or filled again.
    if (m_chunkText.size() < room)
        m_chunkText.resize(room);
    std::memcpy(m_chunkText.data(), stamp.data(), stamp.size());
    const std::size_t size =
        stamp.size() + RenderChunkTo(m_chunkText.data() + stamp.size(), chunk,
                                     m_form.SelRxHEX->isChecked(), m_form.SelHEX2ASC->isChecked());
    return {m_chunkText.data(), size};
}

void ReceivePath::flushAtBound() {
    RxPane &pane = *m_form.WINRx;
    if (pane.length() >= kRxPaneLimit) {
        FlushPaneToLog();
        pane.clear();
    }
    m_count = pane.length();
}

bool ReceivePath::logsPane() const {
    return m_form.SelAutoSave->isChecked() && m_log.chosen() && m_form.WINRx->length() > 0;
}

void ReceivePath::FlushPaneToLog() {
    if (logsPane())
        m_log.append(m_form.WINRx->text());
}

void ReceivePath::flushPaneAtExit() noexcept {
    if (logsPane())
        m_log.appendAtExit(m_form.WINRx->text());
}

void ReceivePath::endBatch() {
    if (--m_openBatches > 0)
        return;
    m_form.WINRx->followEnd();
    if (m_count)
        m_form.RxByteCnt->setCount(QString::number(*m_count));
    m_count.reset();
    // Shown only now: the box's own event loop delivers further chunks, and the pane must be
    // whole before it opens.
    showFailure();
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
