// The simulated tracker as a child process: its slave's path and its frame counters.
#pragma once

#include "process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SimCounters {
    long framesOk = -1;
    long badFrames = -1;
    long malformed = -1;
    long unknown = -1;
    long skippedBytes = -1;
};

class TrackerSim {
public:
    // Starts it with these options (by default answering commands only, with no position
    // reports); its output goes into folder.
    explicit TrackerSim(const std::string &folder,
                        const std::vector<std::string> &options = {"--period", "0"});

    // Empty when it did not start; log() then says why.
    [[nodiscard]] const std::string &slavePath() const { return m_slavePath; }
    // Asks for the counters (SIGUSR1) and reads the line they come on; nothing on a timeout.
    [[nodiscard]] std::optional<SimCounters> counters();
    [[nodiscard]] std::string log() const;

private:
    std::string m_folder;
    std::unique_ptr<ChildProcess> m_process;
    std::string m_slavePath;
};
