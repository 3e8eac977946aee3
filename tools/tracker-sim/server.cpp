// One poll loop: replies to frames, reports on a period, the flood, signals; never blocks.
#include "server.h"

#include "core/frame.h"
#include "ptypair.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

// Runs the simulator on one thread. Each pass of run looks at whether a terminal is there, queues
// reports and flood bytes, gives up on frames gone idle, then polls until the next deadline and
// handles signals, input and output. All output is appended to m_out, where the bytes before
// m_outDone are already written; writeMaster alone sends them. m_stats.floodSent is more than a
// counter: floodActive compares it with the size asked for, which decides whether reports pause
// and when the flood is over.
constexpr auto kIdleFrame = milliseconds(500);
constexpr auto kDisconnectedCheck = milliseconds(100);
constexpr auto kDrainCheck = milliseconds(50);
constexpr int kQuietDrainChecksNeeded = 3;
// Reports are news: when nobody reads, old ones are dropped rather than piled up.
constexpr std::size_t kReportBacklog = 4096;
// The backlog limits are tested before appending, so the queue can pass them by one reply or one
// round of reports.
constexpr std::size_t kReplyBacklog = 1 << 20;
constexpr std::size_t kFloodQueue = 1 << 16;
constexpr std::size_t kReadBlock = 4096;

int msUntil(SimServer::Clock::time_point now, SimServer::Clock::time_point then) {
    // Rounds up, because with 0.4 ms left a timeout of 0 would make the loop spin until the
    // deadline. A deadline in the past gives 0.
    const auto ms = std::chrono::ceil<milliseconds>(then - now).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 60000));
}

} // namespace

// The options are copied, but the log is held by reference and must outlive the server. Both
// descriptors are borrowed: nothing here closes them.
SimServer::SimServer(const Options &options, int master, std::string slavePath, int signalFd,
                     std::ostream &log)
    : m_options(options), m_master(master), m_slavePath(std::move(slavePath)), m_signalFd(signalFd),
      m_log(log), m_track(options.start), m_flood(options.pattern, options.seed) {}

void SimServer::say(const std::string &line) const {
    if (!m_options.quiet)
        m_log << "tracker-sim: " << line << std::endl;
}

// Prints even under --quiet, unlike say.
void SimServer::printStats() const {
    m_log << "tracker-sim: frames ok " << m_parser.goodFrames() << ", bad frames "
          << m_parser.badFrames() << ", malformed commands " << m_stats.malformed
          << ", unknown commands " << m_stats.unknown << ", skipped bytes "
          << m_parser.skippedBytes() << ", bytes in " << m_stats.bytesIn << ", bytes out "
          << m_stats.bytesOut << ", reports sent " << m_stats.reportsSent << ", reports dropped "
          << m_stats.reportsDropped << ", replies dropped " << m_stats.repliesDropped
          << ", flood bytes " << m_stats.floodSent << std::endl;
}

void SimServer::updateConnection(Clock::time_point now) {
    const bool connected = PeerConnected(m_master);
    if (connected == m_connected)
        return;
    m_connected = connected;
    if (connected) {
        say("terminal opened " + m_slavePath);
        // Both times restart at each opening: the flood delay counts from here, and the first
        // round of reports is due at once.
        m_connectedAt = now;
        m_nextReport = now;
    } else {
        say("terminal closed " + m_slavePath);
        // Queued output is news for a terminal that has gone. A flood owes the bytes it did
        // not write (reports pause while it runs) and carries on, with new ones, at the next
        // open.
        const std::size_t unwritten = m_out.size() - m_outDone;
        // min keeps the unsigned counter from wrapping below zero, as the queue can hold replies
        // besides flood bytes.
        if (m_floodRunning)
            m_stats.floodSent -= std::min<std::uint64_t>(unwritten, m_stats.floodSent);
        m_out.clear();
        m_outDone = 0;
        m_floodRunning = false;
    }
}

void SimServer::queueReports(Clock::time_point now) {
    if (m_options.periodMs == 0 || floodActive() || now < m_nextReport)
        return;
    const auto period = milliseconds(m_options.periodMs);
    m_nextReport += period;
    // Adding to the old deadline keeps the rhythm; a late call starts afresh instead of catching
    // up in a burst. With a period of 1000 and a deadline of 5000, a call at 5003 sets 6000, but
    // one at 6200 sets 7200.
    if (m_nextReport <= now)
        m_nextReport = now + period;
    if (m_out.size() - m_outDone >= kReportBacklog) {
        ++m_stats.reportsDropped;
    } else {
        const auto wall = std::chrono::system_clock::now().time_since_epoch();
        const std::time_t utc = std::chrono::duration_cast<std::chrono::seconds>(wall).count();
        // Whole milliseconds cut to hundredths: 567 ms gives 56. One reading of the clock serves
        // the whole round, so its sentences agree on the time.
        const int hundredths =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(wall).count() % 1000 / 10);
        if (m_options.gprmc)
            m_out += GprmcSentence(m_track, utc, hundredths);
        if (m_options.gpgga)
            m_out += GpggaSentence(m_track, utc, hundredths);
        if (m_options.gpgsa)
            m_out += GpgsaSentence(GpsSky(utc));
        if (m_options.gpgsv)
            m_out += GsvSentences("GP", GpsSky(utc));
        if (m_options.glgsv)
            m_out += GsvSentences("GL", GlonassSky(utc));
        if (m_options.frcmd)
            m_out += FrcmdSentence(m_track, m_options.imei);
        ++m_stats.reportsSent;
    }
    // Moves on even when the round was dropped, so the position keeps pace with the periods.
    m_track = Advance(m_track);
}

void SimServer::queueFlood(Clock::time_point now) {
    if (!floodActive() || now < m_connectedAt + milliseconds(m_options.floodDelayMs))
        return;
    // Pacing counts from the first flood bytes of this connection, so time spent without a
    // terminal, or in the delay, earns no allowance.
    if (!m_floodRunning) {
        m_floodRunning = true;
        m_floodStart = now;
        m_floodSentAtStart = m_stats.floodSent;
        say("flooding " + std::to_string(m_options.floodBytes - m_stats.floodSent) + " bytes");
    }
    std::uint64_t room = m_options.floodBytes - m_stats.floodSent;
    if (m_options.bps != 0) {
        const auto elapsed = std::chrono::duration_cast<milliseconds>(now - m_floodStart).count();
        const std::uint64_t sent = m_stats.floodSent - m_floodSentAtStart;
        const std::uint64_t allowed = PacedAllowance(m_options.bps, elapsed);
        // The allowance covers everything since m_floodStart, so what was already queued is taken
        // off. The comparison guards the unsigned subtraction when the flood is ahead.
        room = std::min(room, allowed > sent ? allowed - sent : 0);
    }
    const std::size_t queued = m_out.size() - m_outDone;
    // At most 64 KiB wait at a time, so a large flood is made piece by piece as the terminal
    // reads.
    if (queued >= kFloodQueue)
        return;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(room, kFloodQueue - queued));
    if (n == 0)
        return;
    m_out += m_flood.next(n);
    m_stats.floodSent += n;
    if (!floodActive())
        say("flood queued in full");
}

void SimServer::noteBadFrames() {
    for (; m_badSeen < m_parser.badFrames(); ++m_badSeen)
        say("bad frame: its length, CRC or CR LF is wrong");
}

void SimServer::handlePayloads(const std::vector<std::string> &payloads) {
    // Comes first so that bad frames are logged even when the parser returned no payload.
    noteBadFrames();
    for (const std::string &payload : payloads) {
        const Answer answer = m_device.handle(payload);
        say(answer.note);
        if (answer.kind == Answer::Kind::Malformed)
            ++m_stats.malformed;
        else if (answer.kind == Answer::Kind::Unknown)
            ++m_stats.unknown;
        if (answer.reply.empty())
            continue;
        // The device has already handled the command by now; only its reply is dropped.
        if (m_out.size() - m_outDone >= kReplyBacklog)
            ++m_stats.repliesDropped;
        else
            m_out += BuildDeviceFrame(answer.reply);
    }
}

void SimServer::readMaster(Clock::time_point now) {
    char block[kReadBlock];
    const ssize_t n = read(m_master, block, sizeof block);
    if (n <= 0)
        return; // EAGAIN, or EIO as the terminal closes: the next poll sees the hang-up
    m_stats.bytesIn += static_cast<std::uint64_t>(n);
    // Restarts the idle time that run and pollTimeoutMs measure for an incomplete frame.
    m_lastInput = now;
    handlePayloads(m_parser.feed(std::string_view(block, static_cast<std::size_t>(n))));
}

void SimServer::writeMaster() {
    const ssize_t n = write(m_master, m_out.data() + m_outDone, m_out.size() - m_outDone);
    if (n <= 0)
        return;
    // A write may take only part of the queue. Moving an index is cheap, while erasing shifts all
    // the bytes left, so that waits until 64 KiB are done or the queue is empty.
    m_outDone += static_cast<std::size_t>(n);
    m_stats.bytesOut += static_cast<std::uint64_t>(n);
    if (m_outDone == m_out.size()) {
        m_out.clear();
        m_outDone = 0;
    } else if (m_outDone >= kFloodQueue) {
        m_out.erase(0, m_outDone);
        m_outDone = 0;
    }
}

bool SimServer::floodDrained(Clock::time_point now) {
    if (floodActive() || m_outDone != m_out.size() || now < m_nextDrainCheck)
        return false;
    m_nextDrainCheck = now + kDrainCheck;
    if (!m_connected)
        return true; // all written, and the terminal closed
    const std::optional<int> unread = UnreadBytes(m_slavePath);
    if (!unread)
        return false; // cannot ask: wait for the terminal to close instead
    // Three zero answers in a row, at least 50 ms apart, are needed; any unread byte starts the
    // count again.
    m_quietDrainChecks = *unread == 0 ? m_quietDrainChecks + 1 : 0;
    return m_quietDrainChecks >= kQuietDrainChecksNeeded;
}

int SimServer::pollTimeoutMs(Clock::time_point now) const {
    Clock::time_point wake = now + milliseconds(60000);
    // Without a terminal the master is not polled, so its opening is noticed only by looking again
    // every 100 ms.
    if (!m_connected || (m_options.exitAfterFlood && !floodActive()))
        wake = std::min(wake, now + kDisconnectedCheck);
    // The conditions match those in queueReports: a past deadline that no one moves on would make
    // poll return at once, again and again.
    if (m_connected && m_options.periodMs != 0 && !floodActive())
        wake = std::min(wake, m_nextReport);
    if (m_connected && floodActive())
        wake =
            std::min(wake, m_floodRunning ? now + milliseconds(kBurstMs / 5)
                                          : m_connectedAt + milliseconds(m_options.floodDelayMs));
    if (m_parser.hasPending())
        wake = std::min(wake, m_lastInput + kIdleFrame);
    if (m_options.exitAfterFlood && !floodActive())
        wake = std::min(wake, m_nextDrainCheck);
    return msUntil(now, wake);
}

int SimServer::run() {
    for (;;) {
        auto now = Clock::now();
        // Has to run before the queueing, which relies on the times it sets and on an output queue
        // emptied after a close.
        updateConnection(now);
        if (m_connected) {
            queueReports(now);
            queueFlood(now);
        }
        // No input arrives to end a frame cut short, so the parser is told of the silence here.
        if (m_parser.hasPending() && now - m_lastInput >= kIdleFrame)
            handlePayloads(m_parser.idle());
        if (m_options.exitAfterFlood && floodDrained(now)) {
            say("flood read through");
            return 0;
        }

        pollfd fds[2] = {{m_signalFd, POLLIN, 0}, {m_master, 0, 0}};
        // POLLOUT is asked for only with bytes waiting, as a writable master would otherwise end
        // every poll at once.
        if (m_connected)
            fds[1].events = static_cast<short>(POLLIN | (m_outDone < m_out.size() ? POLLOUT : 0));
        // The master is left out while no terminal is there, since its hang-up is reported unasked
        // and the loop would spin. Its revents then stay 0 and the tests below skip it.
        const int ready = poll(fds, m_connected ? 2 : 1, pollTimeoutMs(now));
        // A signal handler can interrupt poll; that is no failure, and the next pass finds the
        // handler's byte in the pipe.
        if (ready < 0 && errno != EINTR)
            return 1;
        if (ready <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            char signal = 0;
            if (read(m_signalFd, &signal, 1) == 1 && signal != 'U')
                return 0;
            printStats();
        }
        // poll may have waited up to a minute, and with the old time fresh input would look idle
        // too soon.
        now = Clock::now();
        if (fds[1].revents & POLLIN)
            readMaster(now);
        if (fds[1].revents & POLLOUT)
            writeMaster();
    }
}
