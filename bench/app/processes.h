// The benchmark's processes: the simulated tracker, itself as a child, and their CPU and memory.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A process we started; its output, when asked for, comes through a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1; // read end of its stdout, or -1
};

// tracker-sim with args; returns once it has named the slave of its pseudo-terminal.
[[nodiscard]] Child StartTrackerSim(const std::vector<std::string> &args, std::string &slavePath);

// Any program with args and extra environment ("NAME=value"); its stdout piped to us, or its
// stdout and stderr to /dev/null.
[[nodiscard]] Child StartProgram(const std::string &program, const std::vector<std::string> &args,
                                 const std::vector<std::string> &environment, bool pipeOut = true);

// This program again with args and extra environment ("NAME=value"), stdout piped to us.
[[nodiscard]] Child StartSelf(const std::vector<std::string> &args,
                              const std::vector<std::string> &environment);

// Everything the child writes until it closes its stdout.
[[nodiscard]] std::string ReadAll(Child &child);

// Waits up to timeoutMs for the child to end, then sends SIGTERM and waits for it.
// True when it ended on its own with status 0.
bool Finish(Child &child, int timeoutMs);

// user + system CPU seconds of this process, all threads.
[[nodiscard]] double CpuSeconds();
// Of the calling thread alone.
[[nodiscard]] double ThreadCpuSeconds();
// Peak and current resident memory of this process in MB (VmHWM, VmRSS).
[[nodiscard]] double PeakMegabytes();
[[nodiscard]] double ResidentMegabytes();
