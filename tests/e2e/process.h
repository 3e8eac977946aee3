// Child processes for the end-to-end tests: each in a process group of its own, never outliving its
// test.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct SpawnOptions {
    // "NAME=value" sets a variable, a bare "NAME" removes it; the rest is inherited, so the
    // sanitizers' options reach the child.
    std::vector<std::string> environment;
    std::string stdoutPath;    // empty: /dev/null
    int stdoutDescriptor = -1; // when set, standard output goes there instead
    std::string stderrPath;    // empty: /dev/null
    int descriptor3 = -1;      // handed to the child as its descriptor 3
};

class ChildProcess {
public:
    // Throws std::runtime_error when the program cannot be started.
    ChildProcess(const std::vector<std::string> &argv, const SpawnOptions &options);
    ~ChildProcess(); // ends the whole group: SIGTERM, then SIGKILL after a grace period
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }
    void signalGroup(int signal) const;
    // The wait status once the child has ended within the timeout; nothing while it runs.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

struct ToolResult {
    int status = -1; // the wait status; -1 when the tool ran out of time and was killed
    std::string output;
};

// Runs a short-lived tool to its end and returns what it printed on standard output.
[[nodiscard]] ToolResult runTool(const std::vector<std::string> &argv,
                                 const std::vector<std::string> &environment,
                                 std::chrono::milliseconds timeout);

// Wait statuses in words, for failure messages.
[[nodiscard]] std::string describeStatus(int status);

// The file's whole content; empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::string &path);
