// The child side: the real main window on a pseudo-terminal, measured over one span.
#pragma once

#include "flood.h"

#include <cstdint>
#include <string>

enum class SessionMode {
    Flood,  // until every byte of the flood has been handled
    Paced,  // a span of fixed length, one second after the first byte
    Idle,   // a span of fixed length on a quiet line of our own
    Replay, // the flood as a raw capture, replayed at full speed with the port closed
};

struct SessionSetup {
    SessionMode mode = SessionMode::Flood;
    bool rxHex = false;
    bool hex2Asc = false;
    std::string slavePath; // unused when idle
    FloodPattern pattern = FloodPattern::Random;
    std::uint64_t seed = 1;
    std::uint64_t bytes = 0;   // flood: how many come
    double seconds = 0;        // paced, idle: the span
    bool positionView = false; // the position view open beside the window
    bool rawCapture = false;   // the flood recorded raw meanwhile, then checked byte for byte
};

// Runs the window as the program does, with private settings, the clock and auto-save on,
// and writes the figures (ToText) to stdout. The exit status is 0 when the window ran.
int RunSession(const SessionSetup &setup);
