// The simulator's event loop on the pseudo-terminal's master.
#pragma once

#include "device.h"
#include "flood.h"
#include "frameparser.h"
#include "options.h"
#include "reports.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

struct SimStats {
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
    std::uint64_t malformed = 0;
    std::uint64_t unknown = 0;
    std::uint64_t reportsSent = 0;
    std::uint64_t reportsDropped = 0;
    std::uint64_t repliesDropped = 0;
    std::uint64_t floodSent = 0;
};

class SimServer {
public:
    using Clock = std::chrono::steady_clock;

    // signalFd is the read end of a pipe that the signal handlers write one byte to:
    // 'U' asks for the counters, anything else for the end.
    SimServer(const Options &options, int master, std::string slavePath, int signalFd,
              std::ostream &log);

    // Serves until a signal ends it or the flood is read through; the exit status.
    int run();

    void printStats() const;

private:
    void updateConnection(Clock::time_point now);
    void queueReports(Clock::time_point now);
    void queueFlood(Clock::time_point now);
    void readMaster(Clock::time_point now);
    void writeMaster();
    void handlePayloads(const std::vector<std::string> &payloads);
    void noteBadFrames();
    bool floodDrained(Clock::time_point now);
    int pollTimeoutMs(Clock::time_point now) const;
    bool floodActive() const { return m_stats.floodSent < m_options.floodBytes; }
    void say(const std::string &line) const;

    Options m_options;
    int m_master;
    std::string m_slavePath;
    int m_signalFd;
    std::ostream &m_log;

    FrameParser m_parser;
    SimDevice m_device;
    Track m_track;
    FloodSource m_flood;
    SimStats m_stats;
    std::uint64_t m_badSeen = 0;

    std::string m_out;
    std::size_t m_outDone = 0;
    bool m_connected = false;
    Clock::time_point m_connectedAt;
    Clock::time_point m_nextReport;
    Clock::time_point m_lastInput;
    Clock::time_point m_floodStart;
    std::uint64_t m_floodSentAtStart = 0;
    bool m_floodRunning = false;
    Clock::time_point m_nextDrainCheck;
    int m_quietDrainChecks = 0;
};
