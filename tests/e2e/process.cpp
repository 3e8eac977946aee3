// Child processes for the end-to-end tests, started with posix_spawn so that a test process
// with threads never forks a copy of itself.
#include "process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts from this process's own variables and applies the changes in order. With "DISPLAY=:5" and
// "WAYLAND_DISPLAY", the child gets the new display, no Wayland entry and the rest as it was.
std::vector<std::string> mergedEnvironment(const std::vector<std::string> &changes) {
    std::vector<std::string> merged;
    for (char **entry = environ; *entry != nullptr; ++entry)
        merged.emplace_back(*entry);
    for (const std::string &change : changes) {
        // A bare name has no '=', so find gives npos and substr takes the whole string.
        const std::string name = change.substr(0, change.find('='));
        // The '=' is part of the comparison, so changing HOME leaves a variable such as HOMEPAGE
        // alone. Removing the old entry first also keeps a name from appearing twice.
        std::erase_if(merged, [&](const std::string &e) { return e.rfind(name + '=', 0) == 0; });
        if (change.find('=') != std::string::npos)
            merged.push_back(change);
    }
    return merged;
}

// The result points into the given strings, so they must outlive it and stay unchanged. The
// closing null marks the end of the array for the spawn call.
std::vector<char *> pointers(std::vector<std::string> &strings) {
    std::vector<char *> out;
    for (std::string &s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Owns a list of descriptor changes that the child carries out in the order they were added,
// before the program starts. It can't be copied, because two owners would destroy the same list.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    FileActions(const FileActions &) = delete;
    FileActions &operator=(const FileActions &) = delete;

    void openOutput(int fd, const std::string &path) {
        const char *target = path.empty() ? "/dev/null" : path.c_str();
        posix_spawn_file_actions_addopen(&m_actions, fd, target, O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    void dup(int from, int to) { posix_spawn_file_actions_adddup2(&m_actions, from, to); }
    void openInput(int fd) {
        posix_spawn_file_actions_addopen(&m_actions, fd, "/dev/null", O_RDONLY, 0);
    }
    [[nodiscard]] const posix_spawn_file_actions_t *get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// A descriptor above 3, so that duplicating it onto 3 really makes a copy without close-on-exec.
int highCopy(int fd) {
    // Numbers from 10 up also keep the copy clear of 0 to 3, which earlier actions in the child
    // may already have replaced. The copy itself is close-on-exec, so the program sees just the
    // duplicate.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (copy < 0)
        throw std::runtime_error("cannot duplicate a descriptor for a child");
    return copy;
}

pid_t spawnInGroup(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                   const FileActions &actions) {
    // The spawn call wants pointers to writable text, so it gets local copies that live until it
    // returns.
    std::vector<std::string> args = argv;
    std::vector<std::string> vars = mergedEnvironment(env);
    std::vector<char *> argp = pointers(args);
    std::vector<char *> envp = pointers(vars);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigfillset(&defaults);
    // Blocked and ignored signals survive an exec. Starting with an empty mask and default
    // handling lets SIGTERM end the child even if this process blocks or ignores it.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 means a new group numbered like the child's own pid, which is what signalGroup
    // relies on.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                        POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // The program is looked up in PATH. The error comes back as the return value, not in errno.
    const int error = posix_spawnp(&pid, argp[0], actions.get(), &attr, argp.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    return pid;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv, const SpawnOptions &options) {
    FileActions actions;
    actions.openInput(0);
    std::vector<int> copies;
    // Each copy is remembered, because this process must keep it open until the spawn and close it
    // afterwards.
    const auto handOver = [&](int fd, int as) {
        copies.push_back(highCopy(fd));
        actions.dup(copies.back(), as);
    };
    if (options.stdoutDescriptor >= 0)
        handOver(options.stdoutDescriptor, 1);
    else
        actions.openOutput(1, options.stdoutPath);
    // This has to come after the action that sets up descriptor 1, since it duplicates whatever 1
    // is by then.
    if (!options.stderrPath.empty() && options.stderrPath == options.stdoutPath)
        actions.dup(1, 2); // one log, one write position
    else
        actions.openOutput(2, options.stderrPath);
    if (options.descriptor3 >= 0)
        handOver(options.descriptor3, 3);
    // The copies are closed on success and on failure alike. A leftover copy of a pipe's write end
    // would keep runTool from ever seeing the end of the output.
    try {
        m_pid = spawnInGroup(argv, options.environment, actions);
    } catch (...) {
        for (int fd : copies)
            ::close(fd);
        throw;
    }
    for (int fd : copies)
        ::close(fd);
}

ChildProcess::~ChildProcess() {
    if (!m_status) {
        signalGroup(SIGTERM);
        if (!waitFor(std::chrono::seconds(5))) {
            signalGroup(SIGKILL);
            // SIGKILL can't be caught, so this second wait is there to collect the child and leave
            // no zombie.
            waitFor(std::chrono::seconds(5));
        }
    }
    // Whatever the leader left behind in its group (a wrapper's child) goes too.
    signalGroup(SIGKILL);
}

void ChildProcess::signalGroup(int signal) const {
    // A negative pid addresses the whole group. The check matters because the initial -1 would
    // turn into 1, the pid of init.
    if (m_pid > 0)
        ::kill(-m_pid, signal);
}

// Polls every 10 ms. A child can be collected just once, so its status is kept and later calls
// return it at once. The clock is looked at after waitpid, so a timeout of 0 still makes one real
// check.
std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!m_status) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
            m_status = status;
        else if (done < 0 && errno != EINTR)
            m_status = -1;
        else if (Clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

// Reads until the output ends before waiting for the exit, since a tool that fills the pipe would
// otherwise block and never finish. Reading and waiting share one deadline.
ToolResult runTool(const std::vector<std::string> &argv,
                   const std::vector<std::string> &environment, std::chrono::milliseconds timeout) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for a tool's output");
    SpawnOptions options;
    options.environment = environment;
    options.stdoutDescriptor = out[1];
    ToolResult result;
    std::optional<ChildProcess> tool;
    try {
        tool.emplace(argv, options);
    } catch (...) {
        ::close(out[0]);
        ::close(out[1]);
        throw;
    }
    ::close(out[1]);

    const auto deadline = Clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{out[0], POLLIN, 0};
        // A negative timeout would make poll wait forever, so a deadline passed by 3 ms gives 0
        // and not -3.
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break; // out of time: the group is killed below
        // Zero comes once no write end is open any more, which is why this process closed its own
        // before the loop.
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break; // the tool closed its output: it has ended or is about to
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (const auto status = tool->waitFor(std::max(left, std::chrono::milliseconds(0))))
        result.status = *status;
    return result; // a tool still running is ended by its ChildProcess
}

// The raw number is an encoded value: on Linux an exit with 77 arrives as 19712, which is 77 times
// 256. The -1 is tested first because it is no real wait status.
std::string describeStatus(int status) {
    if (status == -1)
        return "did not end in time";
    if (WIFEXITED(status))
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("was killed by signal ") + ::strsignal(WTERMSIG(status));
    return "ended with wait status " + std::to_string(status);
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
