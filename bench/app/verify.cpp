// The nothing-lost check: the log's blocks and the final pane against the flood rebuilt.
#include "verify.h"
#include "app/mainwindow/receivepath.h"
#include "core/render.h"

#include <fstream>
#include <string_view>

namespace {

// The log file, then the final pane, read as one stream a window at a time.
class ReceivedText {
public:
    // The pane is held by reference, so the caller's string must outlive this object.
    ReceivedText(const std::string &logPath, const std::string &pane)
        : m_log(logPath, std::ios::binary), m_pane(pane) {}

    // Up to n bytes ahead of the read position, fewer only at the end.
    std::string_view peek(std::size_t n) {
        // Refilling drops the bytes already passed and sets m_pos to 0, so the condition is worked
        // out afresh each time. The view returned below points into m_buffer and is good only
        // until the next peek or expect.
        while (m_buffer.size() - m_pos < n && refill()) {
        }
        return std::string_view(m_buffer).substr(m_pos, n);
    }
    // No bounds check: a caller skips only what a peek has just shown, or the size subtraction in
    // peek would wrap round.
    void skip(std::size_t n) { m_pos += n; }
    bool expect(std::string_view text) {
        for (std::size_t done = 0; done < text.size();) {
            // Compared in steps of at most 64 KiB, so the buffer need not hold a long text whole.
            const std::size_t step = std::min<std::size_t>(text.size() - done, 1 << 16);
            if (peek(step) != text.substr(done, step))
                return false;
            skip(step);
            done += step;
        }
        return true;
    }
    [[nodiscard]] std::uint64_t consumed() const { return m_dropped + m_pos; }
    [[nodiscard]] bool atEnd() { return peek(1).empty(); }

private:
    bool refill() {
        m_buffer.erase(0, m_pos);
        m_dropped += m_pos;
        m_pos = 0;
        // A short read sets the stream's fail state, but its bytes are still appended; the next
        // call then moves on to the pane. A log that failed to open goes straight there.
        if (m_log) {
            char block[1 << 16];
            m_log.read(block, sizeof block);
            m_buffer.append(block, static_cast<std::size_t>(m_log.gcount()));
            return true;
        }
        if (m_paneTaken)
            return false;
        m_buffer += m_pane;
        m_paneTaken = true;
        return true;
    }

    std::ifstream m_log;
    const std::string &m_pane;
    bool m_paneTaken = false;
    std::string m_buffer;
    std::size_t m_pos = 0;
    std::uint64_t m_dropped = 0;
};

// CR LF "========" date "  " time "========" CR LF; its length, or 0 when none stands here.
std::size_t stampLength(ReceivedText &in) {
    static constexpr std::string_view kOpen = "\r\n========";
    static constexpr std::string_view kClose = "========\r\n";
    const std::string_view ahead = in.peek(128);
    if (ahead.substr(0, kOpen.size()) != kOpen)
        return 0;
    // The search starts behind the opening mark. With 20 characters between the marks, the close
    // is found at 30 and the length is 40.
    const std::size_t close = ahead.find(kClose, kOpen.size());
    if (close == std::string_view::npos ||
        ahead.substr(kOpen.size(), close - kOpen.size()).find("  ") == std::string_view::npos)
        return 0;
    return close + kClose.size();
}

// The pane's rule, written out again here so that a fault in the program's own shows.
std::string withCrLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone CR, a lone LF and a CR LF pair each give one CR LF, while LF CR gives two. As it
        // runs on one chunk's rendering at a time, a pair split between two renderings also gives
        // two.
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string at(std::uint64_t sentOffset, std::size_t chunk) {
    return " at flood byte " + std::to_string(sentOffset) + " (chunk " + std::to_string(chunk) +
           ")";
}

} // namespace

std::string FindLoss(const SentStream &sent, const std::vector<std::uint16_t> &chunks, bool rxHex,
                     bool hex2Asc, const std::string &logPath, const std::string &pane) {
    std::uint64_t logSize = 0;
    // Opened at its end, so the position is the size; a log that can't be opened counts as 0
    // bytes.
    if (std::ifstream log(logPath, std::ios::binary | std::ios::ate); log)
        logSize = static_cast<std::uint64_t>(log.tellg());
    ReceivedText in(logPath, pane);
    FloodSource source(sent.pattern, sent.seed);
    std::uint64_t sentOffset = 0;
    std::uint64_t lastBlockEnd = 0;
    std::size_t paneLength = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const std::size_t stamp = stampLength(in);
        if (stamp == 0)
            return "no clock stamp" + at(sentOffset, i);
        in.skip(stamp);
        const std::string text = withCrLf(RenderChunk(source.next(chunks[i]), rxHex, hex2Asc));
        if (!in.expect(text))
            return "the rendering differs" + at(sentOffset, i);
        sentOffset += chunks[i];
        paneLength += stamp + text.size();
        // Tested after the whole chunk is added, so a block may run past the limit. The closing CR
        // LF counts towards neither this block nor the next.
        if (paneLength >= kRxPaneLimit) {
            if (!in.expect("\r\n"))
                return "a log block lacks its closing CR LF" + at(sentOffset, i);
            lastBlockEnd = in.consumed();
            paneLength = 0;
        }
    }
    if (!in.atEnd())
        return std::to_string(logSize + pane.size() - in.consumed()) +
               " characters more than the flood renders to";
    // Log and pane were read as one stream, so a closed block left in the pane would pass the
    // checks above. Here the last one must end exactly where the file does; with no block closed,
    // the log must be empty.
    if (lastBlockEnd != logSize)
        return "the log holds " + std::to_string(logSize) + " bytes, its blocks " +
               std::to_string(lastBlockEnd);
    return {};
}
