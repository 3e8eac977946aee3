// bench_app: the real main window fed through a pseudo-terminal; prints figures and targets.
#include "figures.h"
#include "peer.h"
#include "port/rxqueue.h"
#include "processes.h"
#include "rawcopy.h"
#include "session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The program plays two roles: started plainly it is the parent that measures and prints the
// report, and started with --session it runs one window and returns that session's status. For a
// live stream the parent starts a simulator, hands its slave path to a child of its own program,
// and turns the child's output back into RunFigures. Floods alternate with plain reads of the same
// size, and the median turn by ratio supplies the figures. Simulator and child are given the same
// pattern and seed, so that both mean the same bytes.
constexpr std::uint64_t kPacedBps = 115200;
constexpr double kPacedCpuTarget = 1.0;
constexpr double kPeerShareTarget = 0.2; // of the peer terminal's CPU on the same stream
constexpr double kIdleCpuTarget = 1.0;
constexpr double kPeakTargetMb = 80;
constexpr double kDelayTargetMs = 50;
constexpr int kChildTimeoutMs = 15 * 60 * 1000;
constexpr double kPositionViewCost = 0.05; // the flood with the view open, against closed
// A pty pair's own rate drifts by a fifth between runs a second apart here, so each flood is
// measured between two plain reads, and the median of these turns is the one reported.
constexpr int kFloodTurns = 3;
constexpr double kRawRatioTarget = 0.8;
constexpr double kRawCaptureCost = 0.05; // the flood with a raw capture on, against off
constexpr double kSettleSeconds = 1; // the peer's start-up stays out of its span, as the window's

// The parent sends the child just `key`, and the child looks the two flags up in the same table.
// `targetMbps` is an upper bound: flood() lowers it to the raw rate when the pair itself is
// slower.
struct Rendering {
    const char *key;
    const char *caption;
    bool rxHex;
    bool hex2Asc;
    FloodPattern pattern; // the stream a user of this rendering typically sees
    double targetMbps;
};

// Text with hex doubles most bytes of a binary stream, as hex triples them: the hex target.
const Rendering kRenderings[] = {
    {"hex", "RxHEX", true, false, FloodPattern::Random, 20},
    {"h2asc", "H2ASC", false, true, FloodPattern::Random, 20},
    {"plain", "plain", false, false, FloodPattern::Text, 40},
};

// The pointers in `renderings` lead into the static table kRenderings, so they stay valid when the
// options are copied. An unset `pattern` leaves each rendering its own.
struct Options {
    double megabytes = 100;
    std::vector<const Rendering *> renderings;
    std::optional<FloodPattern> pattern;
    double idleSeconds = 10;
    double pacedSeconds = 20;
    bool xcb = false;
    bool positionView = false;
    bool rawCapture = false;
    bool replay = false;
};

// These words are what the user types, what the simulator is given and what the child parses back,
// so a change here reaches all three.
const char *patternName(FloodPattern p) {
    switch (p) {
    case FloodPattern::Random:
        return "random";
    case FloodPattern::Text:
        return "text";
    case FloodPattern::HexHeavy:
        return "hex-heavy";
    }
    return "?";
}

FloodPattern parsePattern(const std::string &text) {
    // Comparing with patternName() keeps parsing and printing in step; a new pattern has to join
    // this list as well to be accepted.
    for (FloodPattern p : {FloodPattern::Random, FloodPattern::Text, FloodPattern::HexHeavy})
        if (text == patternName(p))
            return p;
    throw std::invalid_argument("unknown pattern '" + text + "' (random, text or hex-heavy)");
}

// The reference is to the table's own entry, so a caller may keep its address, as parseOptions()
// does.
const Rendering &parseRendering(const std::string &key) {
    for (const Rendering &r : kRenderings)
        if (key == r.key)
            return r;
    throw std::invalid_argument("unknown rendering '" + key + "' (hex, h2asc or plain)");
}

double parseNumber(const std::string &name, const std::string &text) {
    char *end = nullptr;
    // strtod stops at the first character it cannot use, so "10x" leaves `end` at the x and is
    // refused. Empty text would leave `end` at the terminator and look like a valid 0, hence its
    // own test. "inf", "nan" and an overflowing "1e999" fail isfinite.
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0)
        throw std::invalid_argument(name + " wants a number of 0 or more, not '" + text + "'");
    return v;
}

// Seventeen digits let the receiving process parse the very same double; std::to_string would keep
// just six decimals.
std::string exact(double v) {
    std::ostringstream out;
    out << std::setprecision(17) << v;
    return out.str();
}

const char kUsage[] = R"(Usage: bench_app [OPTION]...
Feeds data through pseudo-terminals into the real main window, with Clock and AutoSave
on, and prints each figure beside its target. A miss is reported, never an exit status.

  --mb N              megabytes per flood (default 100; 1 MB = 10^6 bytes, cut to
                      whole 2048-byte chunks); each rendering floods three times, each
                      time between two plain reads of the same size
  --rendering LIST    comma-separated, any of hex,h2asc,plain (default all three)
  --pattern P         random, text or hex-heavy for every rendering (default random
                      for hex and h2asc, text for plain)
  --idle-seconds S    the idle window's span (default 10; 0 leaves it out)
  --paced-seconds S   the paced hex stream's span (default 20; 0 leaves it out)
                      (with --xcb, cutecom is measured on the same stream after it)
  --xcb               show the window on the X display in DISPLAY (default offscreen)
  --position-view     a flood with the position view open after each of the three,
                      followed by a plain read too; their median ratio to the raw
                      read against the closed floods'
  --raw-capture       the same with a raw capture recording the flood, checked byte
                      for byte afterwards
  --replay            each flood again as a raw capture replayed at full speed with
                      the port closed, against the live flood's figure
  --help              this text
)";

Options parseOptions(int argc, char **argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Taking the value also advances `i`, so the loop does not read it as an option next. An
        // option that ends the command line without its value throws.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(name + " wants a value");
            return argv[++i];
        };
        if (name == "--mb") {
            o.megabytes = parseNumber(name, value());
        } else if (name == "--rendering") {
            // "hex,plain" gives two entries in the order typed, and a key typed twice is run
            // twice.
            std::istringstream list(value());
            for (std::string key; std::getline(list, key, ',');)
                o.renderings.push_back(&parseRendering(key));
        } else if (name == "--pattern") {
            o.pattern = parsePattern(value());
        } else if (name == "--idle-seconds") {
            o.idleSeconds = parseNumber(name, value());
        } else if (name == "--paced-seconds") {
            o.pacedSeconds = parseNumber(name, value());
        } else if (name == "--xcb") {
            o.xcb = true;
        } else if (name == "--position-view") {
            o.positionView = true;
        } else if (name == "--raw-capture") {
            o.rawCapture = true;
        } else if (name == "--replay") {
            o.replay = true;
        } else if (name == "--help") {
            std::fputs(kUsage, stdout);
            // Arguments are handled from left to right, so a bad one before --help is reported
            // instead of the usage.
            std::exit(0);
        } else {
            throw std::invalid_argument("unknown option '" + name + "' (see --help)");
        }
    }
    // No list, or an empty one, means every rendering in the table's order.
    if (o.renderings.empty())
        for (const Rendering &r : kRenderings)
            o.renderings.push_back(&r);
    return o;
}

// The child's side of the command line: --session MODE, then NAME VALUE pairs.
SessionSetup parseSession(int argc, char **argv) {
    SessionSetup s;
    const std::string mode = argv[2];
    // A mode other than flood, paced or replay, "idle" among them, becomes Idle.
    s.mode = mode == "flood"    ? SessionMode::Flood
             : mode == "paced"  ? SessionMode::Paced
             : mode == "replay" ? SessionMode::Replay
                                : SessionMode::Idle;
    // Indices 0 to 2 hold the program, --session and the mode; main() has checked that they exist.
    // The step of 2 relies on every name having a value, which is why the parent sends "1" or "0"
    // for the switches. Unknown names are passed over.
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--rendering") {
            // The table's pattern is not taken over here, because the user may have overridden it;
            // the parent sends the one in force as --pattern.
            s.rxHex = parseRendering(value).rxHex;
            s.hex2Asc = parseRendering(value).hex2Asc;
        } else if (name == "--slave") {
            s.slavePath = value;
        } else if (name == "--pattern") {
            s.pattern = parsePattern(value);
        } else if (name == "--seed") {
            s.seed = std::stoull(value);
        } else if (name == "--bytes") {
            s.bytes = std::stoull(value);
        } else if (name == "--seconds") {
            s.seconds = parseNumber(name, value);
        } else if (name == "--position-view") {
            s.positionView = value == "1";
        } else if (name == "--raw-capture") {
            s.rawCapture = value == "1";
        }
    }
    return s;
}

// The sections run one after the other, and each waits for its processes through Finish before it
// goes on, so that the measurements do not compete for the CPU.
class Bench {
public:
    // The platform settled here goes to every window's process, and peer() looks at it too:
    // without a display the comparison is left out even if --xcb was given.
    explicit Bench(const Options &o) : m_options(o) {
        m_platform = "offscreen";
        if (o.xcb && std::getenv("DISPLAY"))
            m_platform = "xcb";
        else if (o.xcb)
            std::printf("--xcb: no DISPLAY is set; the window stays offscreen\n");
    }

    void run() {
        std::printf("The main window through a pseudo-terminal: %s MB per rendering, platform "
                    "%s, Clock and AutoSave on\n",
                    Fixed(m_options.megabytes, 1).c_str(), m_platform.c_str());
        for (const Rendering *r : m_options.renderings)
            guarded([&] { flood(*r); });
        // A span of 0 leaves the section out, as the usage promises.
        if (m_options.idleSeconds > 0)
            guarded([&] { idle(); });
        if (m_options.pacedSeconds > 0)
            guarded([&] { paced(); });
    }

private:
    // An exception ends just the step it was thrown in; the report says so and goes on with the
    // next section. The flush brings a finished section out at once, also when stdout is a file or
    // a pipe and would otherwise be held back in its buffer.
    template <class Step> static void guarded(Step step) {
        try {
            step();
        } catch (const std::exception &e) {
            std::printf("  failed: %s\n", e.what());
        }
        std::fflush(stdout);
    }

    // Whole chunks, so that the flood's last one ends by its size, not 30 ms later by its gap.
    [[nodiscard]] std::uint64_t floodBytes() const {
        // Rounded rather than cut, because a decimal fraction times 1e6 can land just below the
        // whole number. With chunks of 2048, 100 MB is 100000000 bytes, the remainder is 256, and
        // 99999744 are asked for.
        const auto bytes = static_cast<std::uint64_t>(std::llround(m_options.megabytes * 1e6));
        return bytes - bytes % RxQueue::kChunkMax;
    }

    // The seed "1" must stay equal to the one the sessions are given, or the child would expect
    // another stream than the simulator sends.
    std::vector<std::string> floodArgs(double megabytes, FloodPattern pattern) const {
        return {"--flood",   exact(megabytes),
                "--pattern", patternName(pattern),
                "--seed",    "1",
                "--period",  "0",
                "--quiet"};
    }

    // One tracker-sim, read by a plain loop: the pair's own rate at this moment.
    double rawRate(FloodPattern pattern, std::uint64_t bytes) const {
        // The size is turned back into megabytes from the cut byte count, not taken from the
        // option, so the simulator sends as much as the reader waits for.
        std::vector<std::string> args = floodArgs(static_cast<double>(bytes) / 1e6, pattern);
        args.push_back("--exit-after-flood");
        std::string slave;
        Child sim = StartTrackerSim(args, slave);
        double rate = 0;
        try {
            rate = RawCopyRate(slave, bytes);
        } catch (...) {
            // After a failure nobody reads the pair any more, so there is no use in waiting for
            // the simulator to get its flood out.
            Finish(sim, 0);
            throw;
        }
        // The whole flood has been read, so the simulator is about to exit by itself and is given
        // up to ten seconds for it.
        Finish(sim, 10000);
        return rate;
    }

    RunFigures session(const std::vector<std::string> &args) const {
        // The first of `args` is the mode, which thereby becomes argv[2] in the child; the NAME
        // VALUE pairs follow from argv[3], where parseSession() starts.
        std::vector<std::string> all{"--session"};
        all.insert(all.end(), args.begin(), args.end());
        // QT_QPA_PLATFORM is the variable from which Qt picks its platform plugin.
        Child child = StartSelf(all, {"QT_QPA_PLATFORM=" + m_platform});
        // The output is read to its end before the wait: a child blocked on writing to a full pipe
        // could not exit.
        const std::string text = ReadAll(child);
        // Figures of a failed process are dropped here, since FromText() would quietly fill in
        // defaults for whatever lines did not come.
        if (!Finish(child, kChildTimeoutMs))
            throw std::runtime_error("the window's process failed");
        return FromText(text);
    }

    // The window's process on a flood of its own; the simulator ends with it.
    RunFigures floodSession(const Rendering &r, FloodPattern pattern, std::uint64_t bytes,
                            bool positionView, bool rawCapture = false) const {
        std::string slave;
        std::vector<std::string> simArgs = floodArgs(static_cast<double>(bytes) / 1e6, pattern);
        simArgs.push_back("--exit-after-flood");
        // The simulator has to start first, because this call fills in the slave path that the
        // child's arguments need.
        Child sim = StartTrackerSim(simArgs, slave);
        RunFigures f;
        try {
            f = session({"flood", "--rendering", r.key, "--slave", slave, "--pattern",
                         patternName(pattern), "--seed", "1", "--bytes", std::to_string(bytes),
                         "--position-view", positionView ? "1" : "0", "--raw-capture",
                         rawCapture ? "1" : "0"});
        } catch (...) {
            // The simulator must be ended on this way out too, as its flood may be stuck half sent
            // with no reader left.
            Finish(sim, 0);
            throw;
        }
        Finish(sim, 10000);
        return f;
    }

    static double absorbed(const RunFigures &f) {
        // A megabyte is 10^6 bytes: 100000000 bytes in 4 s are 25 MB/s. A run without a span
        // counts as 0 instead of dividing by it.
        return f.seconds > 0 ? static_cast<double>(f.bytes) / 1e6 / f.seconds : 0;
    }

    // What a flood runs with besides Clock and AutoSave.
    enum class Along { Nothing, PositionView, RawCapture };

    // A flood and the plain reads of a pair of its own on either side.
    struct FloodTurn {
        Along along = Along::Nothing;
        RunFigures figures;
        double before = 0;
        double after = 0;
        // The mean of the two reads estimates the pair's rate during the flood between them. With
        // 100 before and 80 after it is 90, and a flood absorbed at 72 MB/s has a ratio of 0.8.
        [[nodiscard]] double raw() const { return (before + after) / 2; }
        [[nodiscard]] double ratio() const { return raw() > 0 ? absorbed(figures) / raw() : 0; }
    };

    // Rounds of a flood and, by turns, the same with each extra asked for, every flood
    // followed by a plain read, so that slow drift of the pair's rate hits all of them alike.
    std::vector<FloodTurn> floodTurns(const Rendering &r, FloodPattern pattern,
                                      std::uint64_t bytes) const {
        // The plain flood opens each round, so there are turns to compare with whichever extras
        // are on.
        std::vector<Along> round{Along::Nothing};
        if (m_options.positionView)
            round.push_back(Along::PositionView);
        if (m_options.rawCapture)
            round.push_back(Along::RawCapture);
        std::vector<FloodTurn> turns;
        // The first flood needs a read before it; from then on each read serves two turns.
        double before = rawRate(pattern, bytes);
        for (int i = 0; i < kFloodTurns; ++i) {
            for (const Along along : round) {
                FloodTurn t;
                t.along = along;
                t.before = before;
                t.figures = floodSession(r, pattern, bytes, along == Along::PositionView,
                                         along == Along::RawCapture);
                // The read after this flood is also the one before the next. With one extra, three
                // rounds make six floods and seven reads, not twelve.
                t.after = before = rawRate(pattern, bytes);
                turns.push_back(t);
            }
        }
        return turns;
    }

    // The turns are copied, so references into the result do not lead back to `turns`, and the
    // result has to be kept for as long as they are used.
    static std::vector<FloodTurn> with(const std::vector<FloodTurn> &turns, Along along) {
        std::vector<FloodTurn> picked;
        for (const FloodTurn &t : turns)
            if (t.along == along)
                picked.push_back(t);
        return picked;
    }

    // The result refers into `turns`, which must not be empty and must outlive it. Pointers are
    // sorted, so the turns keep their order and no figures are copied. Three turns give index 1,
    // the middle one; an even number would give the upper of the middle two.
    static const FloodTurn &medianTurn(const std::vector<FloodTurn> &turns) {
        std::vector<const FloodTurn *> byRatio;
        for (const FloodTurn &t : turns)
            byRatio.push_back(&t);
        std::sort(byRatio.begin(), byRatio.end(),
                  [](const FloodTurn *a, const FloodTurn *b) { return a->ratio() < b->ratio(); });
        return *byRatio[byRatio.size() / 2];
    }

    // Every turn's losses are shown; the median turn's figures are shown anyway.
    static void printLosses(const std::vector<FloodTurn> &turns, const FloodTurn *shown) {
        // The turn to leave out is recognised by its address, so `shown` has to point into this
        // same vector; nullptr leaves none out.
        for (const FloodTurn &t : turns)
            if (&t != shown && (!t.figures.loss.empty() || !t.figures.complete))
                printCommon(t.figures);
    }

    void flood(const Rendering &r) {
        const FloodPattern pattern = m_options.pattern.value_or(r.pattern);
        const std::uint64_t bytes = floodBytes();
        std::printf("\n%s, %s bytes\n", r.caption, patternName(pattern));
        // The measuring that follows can take long, so the heading is flushed to show what is
        // running.
        std::fflush(stdout);

        const std::vector<FloodTurn> all = floodTurns(r, pattern, bytes);
        // `middle`, `f`, `low` and `high` below all lead into this vector, so it has to stay
        // unchanged until the end of the method.
        const std::vector<FloodTurn> turns = with(all, Along::Nothing);
        const FloodTurn &middle = medianTurn(turns);
        const RunFigures &f = middle.figures;
        const auto [low, high] = std::minmax_element(
            turns.begin(), turns.end(),
            [](const FloodTurn &a, const FloodTurn &b) { return a.ratio() < b.ratio(); });

        const double raw = middle.raw();
        const double mbps = absorbed(f);
        // The window cannot absorb more than the pair delivers: for a target of 40 and a raw rate
        // of 30, 30 is asked for, and the report says that this is the raw rate.
        const double target = std::min(r.targetMbps, raw);
        PrintFigure("absorbed", Fixed(mbps, 1) + " MB/s",
                    ">= " + Fixed(target, 1) + " MB/s" +
                        (raw < r.targetMbps ? " (the raw rate)" : ""),
                    f.complete && mbps >= target);
        PrintFigure("raw copy", Fixed(raw, 1) + " MB/s (" + Fixed(middle.before, 1) + " before, " +
                                    Fixed(middle.after, 1) + " after)");
        // The range shows how far the turns spread around the median; the verdict rests on the
        // median alone.
        PrintFigure("ratio",
                    Fixed(middle.ratio(), 2) + " (" + Fixed(low->ratio(), 2) + "-" +
                        Fixed(high->ratio(), 2) + ", " + std::to_string(kFloodTurns) + " turns)",
                    ">= " + Fixed(kRawRatioTarget, 2), middle.ratio() >= kRawRatioTarget);
        // Below 1, the window fell behind its own port; at 1, the pair's pace was the limit.
        const double keptUp = f.seconds > 0 ? f.readSeconds / f.seconds : 0;
        PrintFigure("  against its reads", Fixed(keptUp, 2) + " (its port's reader, same flood)");
        PrintFigure("CPU", Fixed(cpuPerMb(f), 4) + " s/MB (" + Fixed(f.cpuSeconds, 2) + " s over " +
                               Fixed(f.seconds, 2) + " s)");
        PrintFigure("  window's thread", Fixed(windowCpuPerMb(f), 4) + " s/MB");
        PrintFigure("peak memory", Fixed(f.peakMb, 1) + " MB (" + Fixed(f.startMb, 1) + " at open)",
                    "< " + Fixed(kPeakTargetMb, 0) + " MB", f.peakMb < kPeakTargetMb);
        // Without samples the p99 would be its default 0 and pass, so at least one event is
        // required.
        PrintFigure("posted event p99",
                    Fixed(f.p99Ms, 1) + " ms (max " + Fixed(f.maxMs, 1) + ", " +
                        std::to_string(f.samples) + " events)",
                    "< " + Fixed(kDelayTargetMs, 0) + " ms",
                    f.samples > 0 && f.p99Ms < kDelayTargetMs);
        printCommon(f);
        printLosses(turns, &middle);
        if (m_options.positionView) {
            const std::vector<FloodTurn> open = with(all, Along::PositionView);
            compareTurns("position view open", "closed", open, turns, kPositionViewCost);
            printLosses(open, nullptr);
        }
        if (m_options.rawCapture) {
            const std::vector<FloodTurn> on = with(all, Along::RawCapture);
            compareTurns("raw capture on", "off", on, turns, kRawCaptureCost);
            // Every turn has to be complete and without loss, not just the median one, because a
            // single damaged capture is a failure however fast the others were.
            const bool whole = std::all_of(on.begin(), on.end(), [](const FloodTurn &t) {
                return t.figures.complete && t.figures.loss.empty();
            });
            PrintFigure("  capture whole", whole ? "yes" : "no",
                        "every byte in the capture, the timing adding up", whole);
            printLosses(on, nullptr);
        }
        // The bar for the replay is the rate of the median plain flood, without either extra.
        if (m_options.replay)
            replayed(r, pattern, bytes, mbps);
    }

    // The flood with something more on, against the plain flood's turns, the median of each:
    // every turn is read against its own plain reads, so the pair's drift does not count.
    static void compareTurns(const std::string &name, const std::string &offName,
                             const std::vector<FloodTurn> &on, const std::vector<FloodTurn> &off,
                             double cost) {
        // The two medians are picked separately and may come from different rounds; that is fair
        // because each ratio already holds its own reads.
        const FloodTurn &onTurn = medianTurn(on);
        const FloodTurn &offTurn = medianTurn(off);
        const RunFigures &onF = onTurn.figures;
        const RunFigures &offF = offTurn.figures;
        // With a cost of 0.05 and a ratio of 0.80 without the extra, at least 0.76 is needed with
        // it.
        const double floor = (1 - cost) * offTurn.ratio();
        // One stalled turn among those with the extra makes the comparison a miss, even if the
        // median turn is fast enough.
        const bool complete = std::all_of(on.begin(), on.end(),
                                          [](const FloodTurn &t) { return t.figures.complete; });
        PrintFigure(
            name, Fixed(onTurn.ratio(), 2) + " (" + offName + " " + Fixed(offTurn.ratio(), 2) + ")",
            ">= " + Fixed(floor, 2) + ", ratios to the raw read",
            complete && onTurn.ratio() >= floor);
        PrintFigure("  absorbed", Fixed(absorbed(onF), 1) + " MB/s (" + offName + " " +
                                      Fixed(absorbed(offF), 1) + ")");
        PrintFigure("  CPU", Fixed(cpuPerMb(onF), 4) + " s/MB (" + offName + " " +
                                 Fixed(cpuPerMb(offF), 4) + ")");
        // The process's CPU a megabyte grows as the pair slows, with the reader's wake-ups;
        // the window's thread alone shows what the extra itself costs.
        PrintFigure("  window's thread", Fixed(windowCpuPerMb(onF), 4) + " s/MB (" + offName + " " +
                                             Fixed(windowCpuPerMb(offF), 4) + ")");
    }

    // The same bytes as a capture, replayed as fast as possible into a window with its port
    // closed: it must feed the window at least as fast as the live flood did.
    void replayed(const Rendering &r, FloodPattern pattern, std::uint64_t bytes, double liveMbps) {
        // No simulator and no slave path are needed here; pattern, seed and byte count describe
        // the same stream as the live flood's.
        const RunFigures f =
            session({"replay", "--rendering", r.key, "--pattern", patternName(pattern), "--seed",
                     "1", "--bytes", std::to_string(bytes)});
        const double mbps = absorbed(f);
        PrintFigure("replay at full speed", Fixed(mbps, 1) + " MB/s",
                    ">= " + Fixed(liveMbps, 1) + " MB/s (the live flood)",
                    f.complete && mbps >= liveMbps);
        PrintFigure("  CPU", Fixed(cpuPerMb(f), 4) + " s/MB");
        printCommon(f);
    }

    // The divisor is the bytes that came, not those asked for, so a stalled flood still gives a
    // meaningful cost. With no bytes at all the result is 0.
    static double cpuPerMb(const RunFigures &f) {
        return f.bytes ? f.cpuSeconds / (static_cast<double>(f.bytes) / 1e6) : 0;
    }

    static double windowCpuPerMb(const RunFigures &f) {
        return f.bytes ? f.windowCpuSeconds / (static_cast<double>(f.bytes) / 1e6) : 0;
    }

    void idle() {
        std::printf("\nIdle: the window open on a quiet line, RxHEX, %s s\n",
                    Fixed(m_options.idleSeconds, 0).c_str());
        std::fflush(stdout);
        // No slave path, pattern or byte count is passed, so those keep the defaults of
        // SessionSetup; the span alone sets the length.
        const RunFigures f =
            session({"idle", "--rendering", "hex", "--seconds", exact(m_options.idleSeconds)});
        // CPU time of all the process's threads over the span: 0.05 s in 10 s is 0.5 %. Several
        // busy threads could take it above 100.
        const double cpu = f.seconds > 0 ? f.cpuSeconds / f.seconds * 100 : 0;
        PrintFigure("CPU", Fixed(cpu, 2) + " % of one core", "< " + Fixed(kIdleCpuTarget, 1) + " %",
                    f.complete && cpu < kIdleCpuTarget);
    }

    void paced() {
        std::printf("\nPaced: a hex-heavy stream at %llu bit/s in 50 ms bursts, RxHEX, %s s\n",
                    static_cast<unsigned long long>(kPacedBps),
                    Fixed(m_options.pacedSeconds, 0).c_str());
        std::fflush(stdout);
        // Enough for the settle, the span and some to spare; the rest is never read.
        const double megabytes =
            static_cast<double>(kPacedBps) / 10 * (m_options.pacedSeconds + 10) / 1e6;
        // Ten bits on the line for a byte make 115200 bit/s 11520 bytes/s. A span of 20 s thus
        // asks for 30 s of stream, 345600 bytes or 0.3456 MB.
        std::vector<std::string> args = floodArgs(megabytes, FloodPattern::HexHeavy);
        // The added --bps holds the simulator to the line's rate; --exit-after-flood is left out,
        // unlike in a flood.
        args.insert(args.end(), {"--bps", std::to_string(kPacedBps)});
        std::string slave;
        Child sim = StartTrackerSim(args, slave);
        RunFigures f;
        try {
            // The child gets a span instead of a byte count, because this section measures the
            // cost over time, not how fast a given amount goes through.
            f = session({"paced", "--rendering", "hex", "--slave", slave, "--pattern", "hex-heavy",
                         "--seed", "1", "--seconds", exact(m_options.pacedSeconds)});
        } catch (...) {
            Finish(sim, 0);
            throw;
        }
        // No wait even after success: part of the stream is still unsent by design, and the
        // simulator was not told to exit after it.
        Finish(sim, 0);
        const double cpu = f.seconds > 0 ? f.cpuSeconds / f.seconds * 100 : 0;
        PrintFigure("CPU", Fixed(cpu, 2) + " % of one core",
                    "<= " + Fixed(kPacedCpuTarget, 1) + " %", f.complete && cpu <= kPacedCpuTarget);
        // This shows whether the pace was kept: a full line gives about 11520 bytes/s, and far
        // less would make a low CPU figure meaningless.
        PrintFigure("received",
                    Fixed(f.seconds > 0 ? static_cast<double>(f.bytes) / f.seconds : 0, 0) +
                        " bytes/s");
        printCommon(f);
        // Guarded on its own, so that a failure of the peer gets its own line below the window's
        // figures. `args` is passed on unchanged, which gives the peer the same stream.
        guarded([&] { peer(args, cpu); });
    }

    // The same stream into a peer terminal, one after the other in this run, so that the ratio
    // does not compare two machines or two moments far apart.
    void peer(const std::vector<std::string> &simArgs, double ownCpu) const {
        // PeerUnavailable() is asked just when the window was on the X display; an empty answer
        // means that the peer can be measured.
        const std::string why = m_platform != "xcb" ? "the window runs offscreen; run with --xcb "
                                                      "on an X display to compare on one"
                                                    : PeerUnavailable();
        if (!why.empty()) {
            PrintFigure("peer (cutecom)", "not measured: " + why);
            return;
        }
        std::string slave;
        // A fresh simulator starts the stream from its beginning, since the window has already
        // used up part of the earlier one.
        Child sim = StartTrackerSim(simArgs, slave);
        PeerFigures p;
        try {
            // The peer is measured over the same span as the window.
            p = MeasurePeer(slave, kSettleSeconds, m_options.pacedSeconds);
        } catch (...) {
            Finish(sim, 0);
            throw;
        }
        Finish(sim, 0);
        // The same formula as for the window in paced(), so that the two percentages can be
        // divided by each other.
        const double cpu = p.seconds > 0 ? p.cpuSeconds / p.seconds * 100 : 0;
        PrintFigure("peer (cutecom)", Fixed(cpu, 2) + " % of one core, hex output");
        // A peer without measured CPU prints a ratio of 0, which would look like a perfect result,
        // so the verdict also asks for cpu > 0. With 0.9 % against 5 % the ratio is 0.180 and
        // passes the limit of 0.20.
        PrintFigure("Kestrum / peer", Fixed(cpu > 0 ? ownCpu / cpu : 0, 3),
                    "<= " + Fixed(kPeerShareTarget, 2),
                    cpu > 0 && ownCpu <= kPeerShareTarget * cpu);
    }

    // Shared by the flood, replay and paced runs. An incomplete run is a miss for "nothing lost"
    // even with an empty `loss`, because bytes that did not arrive were not checked either.
    static void printCommon(const RunFigures &f) {
        PrintFigure("repaints", f.paints);
        PrintFigure("nothing lost", f.loss.empty() ? "yes" : "no: " + f.loss,
                    "log + pane = every byte rendered", f.complete && f.loss.empty());
        if (!f.complete)
            PrintFigure("incomplete", "the stream stalled; figures cover what came");
        if (f.errors > 0)
            PrintFigure("error boxes", std::to_string(f.errors) + ", the first: " + f.firstError);
    }

    Options m_options;
    std::string m_platform;
};

} // namespace

int main(int argc, char **argv) {
    try {
        // --session counts just as the first argument and with a mode behind it; in any other
        // place parseOptions() refuses it as unknown.
        if (argc >= 3 && std::strcmp(argv[1], "--session") == 0)
            return RunSession(parseSession(argc, argv));
        // Missed targets and failed sections leave the status at 0. An exception that gets this
        // far, such as one for a bad option, gives 2, and so does one out of a child's session.
        Bench(parseOptions(argc, argv)).run();
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_app: %s\n", e.what());
        return 2;
    }
}
