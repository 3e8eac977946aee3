// Cutting sends into pieces and laying out a replay's chunks in time.
#include "core/pacing.h"

#include <algorithm>

namespace {

// Caps the chunks of a replay at speed, and is the chunk size of a fast replay without timing.
constexpr std::uint64_t kChunkMax = 2048;

// Expects from < to: an empty stretch adds no piece, and the pause would land on an earlier one or
// on nothing. 40000 bytes become 16384, 16384 and 7232, with the pause on the third alone.
void addStretch(std::vector<SendPiece> &pieces, std::size_t from, std::size_t to, bool pause) {
    while (from < to) {
        const std::size_t length = std::min(kSendPieceMax, to - from);
        pieces.push_back({from, length, false});
        from += length;
    }
    pieces.back().pauseAfter = pause;
}

std::size_t lineEnd(std::string_view bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return i + 1;
        // In CR LF the CR is passed over here and the LF ends the line on the next turn, so the
        // pair is never split. A CR as the very last byte ends the line.
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return i + 1;
    }
    return bytes.size();
}

std::vector<ReplayChunk> evenChunks(std::uint64_t size, std::uint64_t chunk) {
    std::vector<ReplayChunk> chunks;
    // The chunk size must not be 0, or offset would never advance. A size of 0 gives no chunks.
    for (std::uint64_t offset = 0; offset < size; offset += chunk)
        chunks.push_back({offset, std::min(chunk, size - offset), 0});
    return chunks;
}

} // namespace

std::vector<SendPiece> PlanSend(std::string_view bytes, SendPause pause, std::size_t chunkSize) {
    std::vector<SendPiece> pieces;
    const std::size_t size = bytes.size();
    for (std::size_t from = 0; from < size;) {
        // Each mode sets an end past from, so the loop advances; a chunkSize of 0 counts as 1.
        // Taking the minimum against size - from before adding keeps a huge chunkSize from
        // overflowing.
        std::size_t to = size;
        if (pause == SendPause::PerLine)
            to = lineEnd(bytes, from);
        else if (pause == SendPause::PerChunk)
            to = from + std::min(std::max<std::size_t>(chunkSize, 1), size - from);
        addStretch(pieces, from, to, pause != SendPause::None);
        from = to;
    }
    if (!pieces.empty())
        pieces.back().pauseAfter = false;
    return pieces;
}

std::int64_t SendMsLeft(std::uint64_t bytes, std::uint64_t pauses, std::int64_t pauseMs,
                        std::uint32_t baud) {
    // Rounded up to a whole millisecond: one byte at 9600 baud is 10000 / 9600, so 2 ms. A baud of
    // 0 counts no line time and leaves just the pauses.
    const std::uint64_t lineMs = baud == 0 ? 0 : (bytes * 10 * 1000 + baud - 1) / baud;
    return static_cast<std::int64_t>(lineMs) + static_cast<std::int64_t>(pauses) * pauseMs;
}

std::vector<ReplayChunk> PlanTimedReplay(const std::vector<TimingEntry> &timing) {
    std::vector<ReplayChunk> chunks;
    chunks.reserve(timing.size());
    std::int64_t due = 0;
    for (const TimingEntry &entry : timing) {
        // The running maximum keeps due times in order: entries at 1000, 1500, 1200 and 1800 are
        // due at 0, 500, 500 and 800.
        due = std::max(due, entry.utcMs - timing.front().utcMs);
        chunks.push_back({entry.offset, entry.length, due});
    }
    return chunks;
}

std::vector<ReplayChunk> PlanReplayAtSpeed(std::uint64_t size, std::uint32_t baud) {
    // 115200 baud gives 345 bytes. Below 334 baud the division gives 0, which the clamp raises to
    // 1 so that evenChunks can advance.
    const std::uint64_t perGap = std::uint64_t{baud} * 30 / 10 / 1000;
    std::vector<ReplayChunk> chunks =
        evenChunks(size, std::clamp<std::uint64_t>(perGap, 1, kChunkMax));
    // A chunk is due once its last byte would have arrived. Counting from the replay's start each
    // time keeps the rounding from adding up over the chunks.
    for (ReplayChunk &chunk : chunks)
        chunk.dueMs =
            static_cast<std::int64_t>(SendMsLeft(chunk.offset + chunk.length, 0, 0, baud));
    return chunks;
}

std::vector<ReplayChunk> PlanFastReplay(const std::vector<TimingEntry> &timing,
                                        std::uint64_t size) {
    if (timing.empty())
        return evenChunks(size, kChunkMax);
    std::vector<ReplayChunk> chunks;
    chunks.reserve(timing.size());
    for (const TimingEntry &entry : timing)
        chunks.push_back({entry.offset, entry.length, 0});
    return chunks;
}
