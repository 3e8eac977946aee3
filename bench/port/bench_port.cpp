// Throughput of a pty pair into the port object beside a plain read loop, and chunk delay.
#include "port/comm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A multiple of 2048, so the port's last chunk ends on its size and not after a 30 ms gap.
constexpr std::size_t kTotal = std::size_t{64} << 20;
// An odd number, so the median is a true middle value, the fourth of seven.
constexpr int kRounds = 7;
constexpr int kBursts = 40;

// Owns the master for the whole run; each measurement opens the slave by name and closes it again.
struct Pty {
    int master = -1;
    std::string slave;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            throw std::runtime_error("no pseudo-terminal");
        // ptsname returns a buffer that a later call may overwrite, so the name is copied into the
        // string.
        slave = ptsname(master);
        termios tio{};
        tcgetattr(master, &tio);
        // The flood holds control bytes such as 3, 10 and 13. Without raw mode the terminal layer
        // could take them as signals or line ends, or echo them, and the byte count would no
        // longer come out.
        cfmakeraw(&tio);
        tcsetattr(master, TCSANOW, &tio);
    }
    ~Pty() { ::close(master); }
};

// A write may take only part of the data, so it goes on from where the last one stopped. On a
// device thread the exception has no handler and ends the program.
void sendAll(int fd, const std::uint8_t *data, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n < 0)
            throw std::runtime_error("write to master failed");
        data += n;
        count -= static_cast<std::size_t>(n);
    }
}

// The device: kTotal bytes as fast as the pty takes them.
std::thread flood(int master) {
    return std::thread([master] {
        std::vector<std::uint8_t> block(65536);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<std::uint8_t>(i % 251);
        // kTotal is exactly 1024 of these blocks, so the flood ends on the very byte the readers
        // wait for.
        for (std::size_t sent = 0; sent < kTotal; sent += block.size())
            sendAll(master, block.data(), block.size());
    });
}

double plainLoop(const Pty &pty, std::size_t readSize) {
    const int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The pair is reused from round to round, so raw mode is set again here and does not depend on
    // what the last opener left.
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    std::vector<std::uint8_t> buffer(readSize);
    // The clock starts before the device thread, so no byte can arrive untimed.
    const auto start = Clock::now();
    std::thread device = flood(pty.master);
    for (std::size_t received = 0; received < kTotal;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            throw std::runtime_error("plain read failed");
        received += static_cast<std::size_t>(n);
    }
    // Taken before the join, which has no part in the reading.
    const std::chrono::duration<double> took = Clock::now() - start;
    device.join();
    ::close(fd);
    // Decimal megabytes: 67.1 MB in half a second give about 134 MB/s.
    return static_cast<double>(kTotal) / 1e6 / took.count();
}

// Plays the UI thread: drains on every notice, copying each chunk as the receive pane does.
class Ui {
public:
    explicit Ui(TComm &port) : m_port(port) {
        // The handler keeps a pointer to this object, so the port must be closed before the Ui
        // goes; both users below do that.
        port.OnDataWaiting = [this] {
            {
                std::lock_guard lock(m_mutex);
                m_noticed = true;
            }
            m_wake.notify_one();
        };
    }
    void drainUntil(const std::atomic<bool> &done) {
        while (!done) {
            std::unique_lock lock(m_mutex);
            // The flag catches a notice that came before the wait began, and spurious wake-ups.
            // The 100 ms limit lets the loop look at done again even if no notice comes.
            m_wake.wait_for(lock, 100ms, [this] { return m_noticed; });
            // Cleared before the delivery, so a notice that arrives during it sets the flag again
            // and brings another pass.
            m_noticed = false;
            // Released first, so the notice handler can take the mutex while data is being
            // delivered.
            lock.unlock();
            m_port.DeliverReceivedData();
        }
    }

private:
    TComm &m_port;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_noticed = false;
};

double portObject(const Pty &pty) {
    TComm port;
    port.setCommName(pty.slave);
    port.setBaudRate(115200);
    std::atomic<bool> done{false};
    std::size_t received = 0;
    std::uint8_t rxBuffer[2048];
    Clock::time_point end;
    port.OnReceiveData = [&](TComm *, const std::uint8_t *buffer, std::uint16_t length) {
        // Relies on a chunk being no longer than the 2048 bytes of rxBuffer.
        std::memcpy(rxBuffer, buffer, length);
        received += length;
        if (received >= kTotal) {
            // Stamped at the last delivery, before done is set, so neither the join nor closing
            // the port counts.
            end = Clock::now();
            done = true;
        }
    };
    // Hooks the notice up before the port opens, so the first one has a handler.
    Ui ui(port);
    port.OpenPort();
    // Started after the open, whose cost is no part of the throughput.
    const auto start = Clock::now();
    std::thread device = flood(pty.master);
    ui.drainUntil(done);
    device.join();
    port.ClosePort();
    const std::chrono::duration<double> took = end - start;
    return static_cast<double>(kTotal) / 1e6 / took.count();
}

std::vector<double> burstDelays(const Pty &pty) {
    TComm port;
    port.setCommName(pty.slave);
    std::atomic<bool> done{false};
    // The time crosses threads as a plain tick count, which an atomic can hold, and is turned back
    // into a time point on delivery.
    std::atomic<Clock::rep> sentAt{0};
    std::vector<double> delays;
    port.OnReceiveData = [&](TComm *, const std::uint8_t *, std::uint16_t) {
        const Clock::duration delay = Clock::now() - Clock::time_point(Clock::duration(sentAt));
        delays.push_back(std::chrono::duration<double, std::milli>(delay).count());
        // Deliveries are counted, not bytes: a burst is taken to arrive as one chunk.
        if (delays.size() == kBursts)
            done = true;
    };
    Ui ui(port);
    port.OpenPort();
    std::thread device([&] {
        // Far below the 2048 bytes of a full chunk, so it is the gap after a burst that brings its
        // delivery, and the delay includes that wait.
        const std::vector<std::uint8_t> burst(100, 0x55);
        for (int i = 0; i < kBursts; ++i) {
            // Stamped before the write: a preempted device thread must not shorten a delay.
            sentAt = Clock::now().time_since_epoch().count();
            sendAll(pty.master, burst.data(), burst.size());
            // Longer than the 30 ms gap and the 50 ms target together with room to spare for
            // neither being missed, so a burst within target is delivered before the next stamp
            // replaces its own.
            std::this_thread::sleep_for(80ms);
        }
    });
    ui.drainUntil(done);
    device.join();
    port.ClosePort();
    return delays;
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; of an even count,
// such as 40, it gives the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    Pty pty;
    // Reads of a chunk's size, and of the tty layer's whole input buffer. Rounds alternate
    // so that a noisy moment hits all three alike; medians, so that one lucky round does not.
    std::vector<double> plain2048, plain4096, ported;
    for (int round = 0; round < kRounds; ++round) {
        plain2048.push_back(plainLoop(pty, 2048));
        plain4096.push_back(plainLoop(pty, 4096));
        ported.push_back(portObject(pty));
    }
    // The port is held against the faster baseline: with plain medians of 400 and 450, a port
    // median of 414 gives 0.92.
    const double plain = std::max(median(plain2048), median(plain4096));
    std::printf("throughput, %zu MiB through one pty pair, median of %d rounds:\n", kTotal >> 20,
                kRounds);
    std::printf("  plain read loop, 2048-byte reads  %8.1f MB/s\n", median(plain2048));
    std::printf("  plain read loop, 4096-byte reads  %8.1f MB/s\n", median(plain4096));
    std::printf("  port object                       %8.1f MB/s   ratio to the faster plain "
                "loop %.2f (target >= 0.90)\n",
                median(ported), median(ported) / plain);

    std::vector<double> delays = burstDelays(pty);
    std::printf("delay from a burst's last byte to its delivery, %zu bursts of 100 bytes:\n",
                delays.size());
    // The list can't be empty here, as draining ends only once kBursts delays are in.
    std::printf("  median %5.1f ms (target 30-40), min %5.1f ms, max %5.1f ms (target < 50)\n",
                median(delays), *std::min_element(delays.begin(), delays.end()),
                *std::max_element(delays.begin(), delays.end()));
    // The targets are printed for the reader only; a missed one does not change the exit status.
    return EXIT_SUCCESS;
}
