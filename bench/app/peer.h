// A peer terminal (cutecom) on the same paced stream, its CPU measured from outside.
#pragma once

#include <optional>
#include <string>

struct PeerFigures {
    double seconds = 0;
    double cpuSeconds = 0; // the peer's process, all threads, over the span
};

// Why the peer cannot run here (not installed, no X display, no xdotool), or empty.
[[nodiscard]] std::string PeerUnavailable();

// Starts cutecom on slavePath with hex output, with private settings, on the X display in
// DISPLAY; waits settleSeconds, measures for seconds, ends it. Throws when it does not open
// the port.
[[nodiscard]] PeerFigures MeasurePeer(const std::string &slavePath, double settleSeconds,
                                      double seconds);
