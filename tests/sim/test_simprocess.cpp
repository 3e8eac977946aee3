// The built simulator and the namespace helper, driven through pseudo-terminals.
#include "core/flashcmd.h"
#include "core/frame.h"
#include "flood.h"
#include "frameparser.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. Child passes it on so that the spawned process
// inherits the test's environment.
extern char **environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Reads what fd offers until done(text) holds or the deadline passes.
template <typename Done>
std::string readUntil(int fd, Done done, std::chrono::milliseconds limit = 10s) {
    std::string text;
    const auto deadline = Clock::now() + limit;
    // done gets the whole text so far, not just the new bytes. On a timeout the partial text is
    // returned without an error, so callers must check what they got. Bytes read beyond the
    // awaited mark are returned too and won't be seen by a later call.
    while (!done(text) && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waiting at most 50 ms at a time keeps the deadline in force on a silent line. A timeout
        // and an interrupted poll are both simply tried again.
        if (poll(&p, 1, 50) <= 0)
            continue;
        char block[65536];
        const ssize_t n = read(fd, block, sizeof block);
        // Zero is the end of a pipe; a pseudo-terminal whose other side has closed gives an error
        // instead. Nothing more will come in either case, so waiting longer is pointless.
        if (n <= 0)
            break;
        text.append(block, static_cast<std::size_t>(n));
    }
    return text;
}

// Runs a program with its standard output and error on pipes.
class Child {
public:
    explicit Child(std::vector<std::string> argv) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write ends become descriptors 1 and 2 of the child, and the read ends are closed
        // there because they belong to the test.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        std::vector<char *> args;
        for (auto &a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        // posix_spawn does not search PATH, so the first argument must be a path to the program.
        if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0)
            throw std::runtime_error("posix_spawn " + argv[0]);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its copies of the write ends, or reading would never reach the
        // end of the pipe after the child has ended.
        close(out[1]);
        close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    ~Child() {
        // wait() sets m_pid to -1 once the child is reaped, so a number that may since belong to
        // another process is not killed here. Otherwise waitpid after the kill keeps a zombie from
        // staying behind.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_out);
        close(m_err);
    }

    std::string firstLine() {
        const std::string line =
            readUntil(m_out, [](const std::string &t) { return t.find('\n') != t.npos; });
        return line.substr(0, line.find('\n'));
    }
    std::string errUntil(const std::string &needle) {
        return readUntil(m_err, [&](const std::string &t) { return t.find(needle) != t.npos; });
    }
    void signal(int s) const { kill(m_pid, s); }
    // The exit status, or -1 if it did not end within the limit.
    int wait(std::chrono::milliseconds limit = 10s) {
        const auto deadline = Clock::now() + limit;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                // Death by a signal is reported as a shell does: SIGTERM, 15, gives 143, which
                // can't pass for the 0 of an orderly exit.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
};

struct Sim {
    explicit Sim(std::vector<std::string> args) : child(withProgram(std::move(args))) {
        // The simulator prints the path of its pseudo-terminal as its first line, so waiting for
        // that line also waits until there is something to open.
        path = child.firstLine();
        // O_NOCTTY keeps this line from becoming the test's controlling terminal, and O_CLOEXEC
        // keeps it from leaking into programs started later. A failed open leaves fd negative,
        // which the tests check first.
        fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~Sim() {
        if (fd >= 0)
            close(fd);
    }
    static std::vector<std::string> withProgram(std::vector<std::string> args) {
        args.insert(args.begin(), TRACKER_SIM);
        return args;
    }
    void send(const std::string &bytes) const {
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The payloads of the next count reply frames.
    std::vector<std::string> replies(std::size_t count) {
        std::vector<std::string> got;
        readUntil(fd, [&](const std::string &t) {
            // readUntil hands over the whole text each time, so seen marks what has been parsed
            // already; without it a frame would be fed and counted twice.
            for (auto &p : parser.feed(t.substr(seen)))
                got.push_back(p);
            seen = t.size();
            return got.size() >= count;
        });
        // The next call begins with an empty text. The parser is kept, so a frame cut off at the
        // end of this call can still be completed in the next.
        seen = 0;
        return got;
    }

    Child child;
    std::string path;
    int fd = -1;
    FrameParser parser;
    std::size_t seen = 0;
};

TEST(TrackerSim, StoresAndAnswersCommandFramesAndCountsBadOnes) {
    Sim sim({"--period", "0"});
    ASSERT_GE(sim.fd, 0) << sim.path;
    const std::uint32_t sector = SectorAddress(4);
    std::string bad = BuildDeviceFrame(TestPayload());
    // Index 5 is within the payload, after four header bytes, so the frame keeps its length and
    // fails on its CRC.
    bad[5] ^= 0x10;
    sim.send(BuildDeviceFrame(FlashWritePayload(sector, "hello")) + bad +
             BuildDeviceFrame(FlashReadPayload(sector - 1, 7)) + BuildDeviceFrame(TestPayload()) +
             BuildDeviceFrame("\x77"));
    // Five frames go out but three answers come back: the damaged one and the unknown command 0x77
    // get none. The latter is still a sound frame, which is why the statistics below say four are
    // ok.
    const auto got = sim.replies(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::string("\xD1\xA0\x02\x30\x00\x05\x00", 7));
    // The read runs from one byte before the text to one after it, so erased bytes on both sides
    // show that the write touched nothing else.
    EXPECT_EQ(got[1], FlashReadPayload(sector - 1, 7) + "\xFFhello\xFF");
    EXPECT_EQ(got[2], "\x90TRACKER-SIM 1.0");

    sim.child.signal(SIGUSR1);
    const std::string stats = sim.child.errUntil("flood bytes");
    EXPECT_NE(stats.find("frames ok 4, bad frames 1, malformed commands 0, unknown commands 1"),
              std::string::npos)
        << stats;
    sim.child.signal(SIGTERM);
    EXPECT_EQ(sim.child.wait(), 0);
}

TEST(TrackerSim, FloodArrivesWholeThenItExits) {
    constexpr std::size_t kBytes = 300000;
    // Period 0 keeps position reports out of the stream; the exact size and content checked below
    // leave no room for them. 0.3 million bytes is kBytes.
    Sim sim({"--period", "0", "--flood", "0.3", "--pattern", "text", "--seed", "5", "--flood-delay",
             "0", "--exit-after-flood", "--quiet"});
    ASSERT_GE(sim.fd, 0) << sim.path;
    const std::string got =
        readUntil(sim.fd, [](const std::string &t) { return t.size() >= kBytes; });
    ASSERT_EQ(got.size(), kBytes);
    EXPECT_TRUE(got == FloodSource(FloodPattern::Text, 5).next(kBytes)); // a diff would be huge
    // No signal is sent here: the simulator has to end by itself after the flood.
    EXPECT_EQ(sim.child.wait(), 0);
}

TEST(TrackerSim, ATerminalThatNeverReadsCostsOnlyDroppedReports) {
    Sim sim({"--period", "1", "--quiet"});
    ASSERT_GE(sim.fd, 0) << sim.path;
    // Asked until the line has filled up, however slowly this machine runs today.
    unsigned long dropped = 0;
    std::string stats;
    // Up to fifty rounds of 200 ms, about ten seconds of waiting, while nothing reads sim.fd and
    // the reports pile up.
    for (int i = 0; i < 50 && dropped == 0; ++i) {
        usleep(200000);
        sim.child.signal(SIGUSR1);
        stats = sim.child.errUntil("flood bytes");
        const auto at = stats.rfind("reports dropped ");
        ASSERT_NE(at, std::string::npos) << stats;
        // 16 is the length of "reports dropped ", so the number starts right behind it.
        dropped = std::stoul(stats.substr(at + 16));
    }
    EXPECT_GT(dropped, 0u) << stats;
    sim.child.signal(SIGTERM);
    // An orderly exit with the line still full shows that the simulator isn't stuck in a write.
    EXPECT_EQ(sim.child.wait(), 0);
}

TEST(WithCom1, ThePseudoTerminalAnswersAsTtyS0) {
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // The helper gets the slave's path and a command to run. What the shell writes to /dev/ttyS0
    // must come out at the master, which proves that the name was redirected.
    Child child(
        {"/bin/bash", WITH_COM1, name, "--", "/bin/sh", "-c", "printf 'via COM1' > /dev/ttyS0"});
    const int status = child.wait();
    // Status 77 is taken as "cannot run here", so the test is skipped with the helper's own first
    // message as the reason.
    if (status == 77)
        GTEST_SKIP() << child.errUntil("\n");
    ASSERT_EQ(status, 0) << child.errUntil("\n");
    const std::string got =
        readUntil(master, [](const std::string &t) { return t.find("via COM1") != t.npos; });
    EXPECT_NE(got.find("via COM1"), std::string::npos) << got;
    // The slave is held open until the master has been read, so the line is not hung up when the
    // shell closes its end.
    close(slave);
    close(master);
}

} // namespace
