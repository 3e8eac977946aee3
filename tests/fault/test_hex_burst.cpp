// A long burst of every byte value in hex rendering with AutoSave on: nothing lost, nothing
// repeated, across all the log's blocks and the final pane.
#include "app/mainwindow/receivepath.h"
#include "app/pane/rxpane.h"
#include "core/render.h"
#include "fault_fixture.h"

#include <QCheckBox>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <numeric>
#include <poll.h>
#include <stop_token>
#include <thread>
#include <unistd.h>

namespace {
// KESTRUM_FAULT_BURST_MB shortens the burst where the build is slow (the sanitizers).
std::size_t burstBytes() {
    const char *mb = std::getenv("KESTRUM_FAULT_BURST_MB");
    const double megabytes = mb && *mb ? std::atof(mb) : 100.0;
    return static_cast<std::size_t>(megabytes * 1e6);
}

// Writes the stream to the master as fast as the port reads it, until done or stopped.
void writeStream(std::stop_token stop, int master, std::uint64_t seed, std::size_t total) {
    ByteStream bytes(seed);
    std::string piece;
    for (std::size_t sent = 0; sent < total && !stop.stop_requested();) {
        if (piece.empty())
            piece = bytes.next(std::min<std::size_t>(65536, total - sent));
        const ssize_t n = ::write(master, piece.data(), piece.size());
        if (n > 0) {
            piece.erase(0, static_cast<std::size_t>(n));
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd room{master, POLLOUT, 0};
            ::poll(&room, 1, 100);
        }
    }
}

// Compares text as it comes with the hex rendering of the regenerated stream. Hex renders
// every byte on its own, so rendering the stream piece by piece gives the whole rendering.
class RenderedStream {
public:
    explicit RenderedStream(std::uint64_t seed) : m_bytes(seed) {}
    // False from the first character that differs on.
    bool take(std::string_view got) {
        while (m_want.size() < got.size())
            m_want += RenderChunk(m_bytes.next(65536), true, false);
        if (m_want.compare(0, got.size(), got) != 0)
            return false;
        m_want.erase(0, got.size());
        return true;
    }

private:
    ByteStream m_bytes;
    std::string m_want;
};

TEST_F(FaultTest, AHexBurstWithAutoSaveEndsUpWholeInTheLogBlocksAndThePane) {
    const std::size_t total = burstBytes();
    const std::uint64_t seed = 20241221;
    start();
    PseudoTerminal pty;
    openOn(pty);
    errors.clear(); // start-up's own open of no port
    form->SelRxHEX->setChecked(true);
    chooseLogAt(path("burst.TXT"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();

    LogTail tail(log);
    RenderedStream expected(seed);
    std::size_t logged = 0;
    bool same = true;
    std::jthread writer(writeStream, pty.master(), seed, total);
    // The pane never needs more than a few seconds for a block; a stall is a failure.
    std::size_t lastHeld = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    const auto arrived = [&] {
        const std::string got = tail.readNew();
        same = same && expected.take(got);
        logged += got.size();
        const std::size_t held = logged + form->WINRx->length();
        if (held != lastHeld) {
            lastHeld = held;
            lastProgress = std::chrono::steady_clock::now();
        }
        return held >= 3 * total || !same ||
               std::chrono::steady_clock::now() - lastProgress > std::chrono::seconds(30);
    };
    while (!arrived())
        QTest::qWait(20);
    ASSERT_TRUE(same) << "the log differs from the rendering after " << logged << " characters";
    ASSERT_EQ(logged + form->WINRx->length(), 3 * total) << "the stream stalled";
    EXPECT_TRUE(expected.take(form->WINRx->text())) << "the pane differs from the rendering";

    const std::vector<std::size_t> &blocks = tail.blockSizes();
    EXPECT_EQ(std::accumulate(blocks.begin(), blocks.end(), std::size_t{0}), logged);
    for (std::size_t size : blocks) {
        EXPECT_GE(size, kRxPaneLimit);
        EXPECT_LT(size, kRxPaneLimit + 3 * 2048); // at most one chunk past the limit
    }
    EXPECT_LT(form->WINRx->length(), kRxPaneLimit);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}

} // namespace
