// The simulated tracker as a child process, read through the files its output goes to.
#include "trackersim.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Runs the simulator with its output going to two files in one folder, and learns about it by
// polling them. The constructor waits for a complete first line in sim.out and keeps it as the
// slave path. Counters come on request: counters() signals the process and picks the reply out of
// sim.log, which log() returns whole. Both waits share one time limit; when it runs out, the path
// stays empty or no counters are returned.
constexpr auto kTimeout = 10s;
constexpr const char *kCountersLine = "tracker-sim: frames ok ";

std::size_t countOf(const std::string &text, const std::string &what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Waits until the file satisfies done; true when it did in time.
template <class Done> bool waitForFile(const std::string &path, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!done(readFile(path))) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

} // namespace

TrackerSim::TrackerSim(const std::string &folder, const std::vector<std::string> &simOptions)
    : m_folder(folder) {
    SpawnOptions options;
    options.stdoutPath = m_folder + "/sim.out";
    options.stderrPath = m_folder + "/sim.log";
    std::vector<std::string> args{KESTRUM_TRACKER_SIM, "--stats"};
    args.insert(args.end(), simOptions.begin(), simOptions.end());
    m_process = std::make_unique<ChildProcess>(args, options);
    const bool named = waitForFile(options.stdoutPath, [](const std::string &out) {
        // The path may arrive in pieces; only the newline shows that it is complete.
        return out.find('\n') != std::string::npos;
    });
    if (named) {
        const std::string out = readFile(options.stdoutPath);
        m_slavePath = out.substr(0, out.find('\n'));
    }
}

std::string TrackerSim::log() const {
    return readFile(m_folder + "/sim.log");
}

std::optional<SimCounters> TrackerSim::counters() {
    const std::string path = m_folder + "/sim.log";
    // Earlier replies stay in the log, so they are counted before the signal: with 2 there, only a
    // third is the answer.
    const std::size_t before = countOf(readFile(path), kCountersLine);
    m_process->signalGroup(SIGUSR1);
    const bool answered = waitForFile(path, [&](const std::string &log) {
        // The count rises as soon as the start of the line is there; the final newline shows that
        // its numbers are too. A higher count also rules out an empty log, which back() needs.
        return countOf(log, kCountersLine) > before && log.back() == '\n';
    });
    if (!answered)
        return std::nullopt;
    const std::string log = readFile(path);
    SimCounters c;
    const int fields =
        std::sscanf(log.c_str() + log.rfind(kCountersLine),
                    "tracker-sim: frames ok %ld, bad frames %ld, malformed commands "
                    "%ld, unknown commands %ld, skipped bytes %ld",
                    &c.framesOk, &c.badFrames, &c.malformed, &c.unknown, &c.skippedBytes);
    if (fields != 5)
        return std::nullopt;
    return c;
}
