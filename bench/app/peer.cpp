// A peer terminal (cutecom) on the same paced stream, its CPU measured from outside.
#include "peer.h"
#include "processes.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string onPath(const std::string &name) {
    const char *path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// user + system seconds of another process, all its threads.
double processCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')'); // the name may hold spaces
    if (close == std::string::npos)
        throw std::runtime_error("the peer's process is gone");
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i < 14; ++i) // state is field 3; utime and stime are 14 and 15
        fields >> field;
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

bool holdsOpen(pid_t pid, const fs::path &device) {
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (fs::directory_iterator it(fds, error), end; !error && it != end; it.increment(error)) {
        std::error_code unreadable; // a descriptor closed meanwhile
        if (fs::read_symlink(it->path(), unreadable) == device)
            return true;
    }
    return false;
}

std::string xdotool(const std::vector<std::string> &args) {
    Child child = StartProgram(onPath("xdotool"), args, {});
    const std::string out = ReadAll(child);
    Finish(child, 5000);
    return out;
}

// Ends the peer; killed, it leaves the port's lock file behind (a stale lock keeps every later
// cutecom off that device), so a lock naming it goes with it.
void end(Child &peer, const fs::path &device) {
    const pid_t pid = peer.pid;
    Finish(peer, 0);
    std::string name = device.string().substr(std::string("/dev/").size());
    std::replace(name.begin(), name.end(), '/', '_');
    const fs::path lock = fs::path("/var/lock") / ("LCK.." + name);
    std::ifstream in(lock);
    pid_t owner = 0;
    if (in >> owner && owner == pid) {
        std::error_code ignored;
        fs::remove(lock, ignored);
    }
}

// Its settings as it writes them at its first start, on the given device: 115200 8N1 without
// flow control (a key left out reads as an invalid line setting, and it closes the port).
void writeSettings(const fs::path &config, const std::string &slavePath) {
    fs::create_directories(config / "CuteCom");
    std::ofstream out(config / "CuteCom" / "CuteCom5.conf");
    out << "[sessions]\n1\\BaudRate=115200\n1\\DataBits=8\n1\\Device=" << slavePath
        << "\n1\\FlowControl=0\n1\\OpenMode=3\n1\\Parity=0\n1\\StopBits=1\n"
           "1\\autoReconnect=false\n1\\name=Default\n1\\showCtrlCharacters=false\n"
           "1\\showTimestamp=false\nsize=1\n";
}

} // namespace

std::string PeerUnavailable() {
    if (onPath("cutecom").empty())
        return "cutecom is not installed (apt-get install cutecom)";
    if (onPath("xdotool").empty())
        return "xdotool is not installed; it switches cutecom's hex output on and opens the port";
    if (!std::getenv("DISPLAY"))
        return "no X display (run with --xcb on an X server, e.g. Xvfb)";
    return {};
}

PeerFigures MeasurePeer(const std::string &slavePath, double settleSeconds, double seconds) {
    char pattern[] = "/tmp/bench_app_peer.XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("no temporary folder for the peer's settings");
    const fs::path home = pattern;
    writeSettings(home / "config", slavePath);
    Child peer =
        StartProgram(onPath("cutecom"), {},
                     {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                      "XDG_RUNTIME_DIR=" + home.string(), "QT_QPA_PLATFORM=xcb",
                      std::string("LD_PRELOAD=") + KESTRUM_PTY_MODEM},
                     false);
    const fs::path device = fs::canonical(slavePath);
    PeerFigures figures;
    try {
        std::string window;
        for (int i = 0; i < 100 && window.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::istringstream found(
                xdotool({"search", "--pid", std::to_string(peer.pid), "--name", "^CuteCom - "}));
            found >> window;
        }
        if (window.empty())
            throw std::runtime_error("cutecom showed no window");
        // Its mnemonics: Hex output, then Open; a window just mapped may miss the first keys.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        xdotool({"windowfocus", "--sync", window, "key", "--clearmodifiers", "alt+x"});
        for (int attempt = 0; attempt < 5 && !holdsOpen(peer.pid, device); ++attempt) {
            xdotool({"windowfocus", "--sync", window, "key", "--clearmodifiers", "alt+o"});
            for (int i = 0; i < 10 && !holdsOpen(peer.pid, device); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!holdsOpen(peer.pid, device))
            throw std::runtime_error("cutecom did not open " + slavePath);
        std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
        const auto start = SteadyClock::now();
        const double cpu = processCpuSeconds(peer.pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        figures.cpuSeconds = processCpuSeconds(peer.pid) - cpu;
        figures.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        if (!holdsOpen(peer.pid, device))
            throw std::runtime_error("cutecom closed " + slavePath + " during the span");
    } catch (...) {
        end(peer, device);
        fs::remove_all(home);
        throw;
    }
    end(peer, device);
    fs::remove_all(home);
    return figures;
}
