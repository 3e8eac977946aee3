// When bytes go: a file cut into the pieces a send queues, and a capture's chunks with the
// time each is due in a replay.
#pragma once

#include "core/rawtiming.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A piece never exceeds this, so a cancel stops a send within one piece of the line.
inline constexpr std::size_t kSendPieceMax = 16 * 1024;

enum class SendPause { None, PerLine, PerChunk };

struct SendPiece {
    std::size_t offset;
    std::size_t length;
    bool pauseAfter; // never after the last piece
    friend bool operator==(const SendPiece &, const SendPiece &) = default;
};

// PerLine: a line ends after LF, or after a CR not followed by LF; PerChunk: every chunkSize
// bytes. Longer stretches are cut at kSendPieceMax with the pause only at the stretch's end.
[[nodiscard]] std::vector<SendPiece> PlanSend(std::string_view bytes, SendPause pause,
                                              std::size_t chunkSize);

// Milliseconds the line needs at baud, 8N1 being ten bits a byte, plus the pauses.
[[nodiscard]] std::int64_t SendMsLeft(std::uint64_t bytes, std::uint64_t pauses,
                                      std::int64_t pauseMs, std::uint32_t baud);

struct ReplayChunk {
    std::uint64_t offset;
    std::uint64_t length;
    std::int64_t dueMs; // since the replay's start
    friend bool operator==(const ReplayChunk &, const ReplayChunk &) = default;
};

// As recorded: each chunk at its time from the first, never earlier than the one before (the
// recording's clock may have been set back meanwhile).
[[nodiscard]] std::vector<ReplayChunk> PlanTimedReplay(const std::vector<TimingEntry> &timing);
// As the line would have carried it at baud: chunks of what it carries in 30 ms, 1 to 2048 bytes.
[[nodiscard]] std::vector<ReplayChunk> PlanReplayAtSpeed(std::uint64_t size, std::uint32_t baud);
// As fast as the window takes it: the recorded chunks, or 2048-byte ones without timing.
[[nodiscard]] std::vector<ReplayChunk> PlanFastReplay(const std::vector<TimingEntry> &timing,
                                                      std::uint64_t size);
