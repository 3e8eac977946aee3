// Parsing of the simulator's options, and the help that documents them.
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Turns the argument list into an Options value, or throws UsageError at the first thing it cannot
// accept. ParseOptions starts from the defaults, splits each argument into a name and an optional
// value, and hands the values to small parsers that check form and range. A repeated option keeps
// its last value, and the check that spans two options waits until the loop is done. HelpText
// stands apart: it describes the same options as text and shares no data with the parsing.
constexpr double kDefaultLat = 22.535390;  // the console's default 2232.1234 N
constexpr double kDefaultLon = 114.068815; // and 11404.1289 E

std::uint64_t parseCount(const std::string &name, const std::string &text, std::uint64_t max) {
    char *end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // spoil a good number. With max at UINT64_MAX, as for --seed, v > max cannot be true and errno
    // alone tells of an overflow.
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // An empty text needs its own test, because *end is then the terminating zero, just as after a
    // good number. The leading minus is refused because strtoull would accept "-1" and wrap it
    // round to 18446744073709551615.
    if (text.empty() || text[0] == '-' || *end != '\0' || errno == ERANGE || v > max)
        throw UsageError(name + " wants a whole number up to " + std::to_string(max) + ", not '" +
                         text + "'");
    return v;
}

double parseNumber(const std::string &name, const std::string &text) {
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod reads "inf" and "nan" as numbers and gives infinity for 1e999; isfinite refuses all
    // three, so the callers' range checks work on finite values.
    if (text.empty() || *end != '\0' || !std::isfinite(v))
        throw UsageError(name + " wants a number, not '" + text + "'");
    return v;
}

// Each row ties a name to the Options member it switches, so parseSentences needs no branch per
// sentence. A new sentence needs a row here; the error message and the help spell the names out on
// their own.
constexpr struct {
    const char *name;
    bool Options::*sends;
} kSentences[] = {
    {"GPRMC", &Options::gprmc}, {"GPGGA", &Options::gpgga}, {"GPGSA", &Options::gpgsa},
    {"GPGSV", &Options::gpgsv}, {"GLGSV", &Options::glgsv}, {"FRCMD", &Options::frcmd},
};

void parseSentences(const std::string &list, Options &o) {
    // A given list replaces the default of all sentences, so everything goes off before the named
    // ones go on: "GPRMC,GPGGA" leaves just those two.
    for (const auto &s : kSentences)
        o.*s.sends = false;
    std::stringstream in(list);
    std::string name;
    bool any = false;
    // getline yields no empty name after a trailing comma, so "GPRMC," passes, but "GPRMC,,GPGGA"
    // yields one in the middle and is refused as unknown.
    while (std::getline(in, name, ',')) {
        bool known = false;
        for (const auto &s : kSentences) {
            if (name == s.name) {
                o.*s.sends = true;
                known = true;
            }
        }
        if (!known)
            throw UsageError("unknown sentence '" + name +
                             "' (GPRMC, GPGGA, GPGSA, GPGSV, GLGSV or FRCMD)");
        any = true;
    }
    if (!any)
        throw UsageError("--sentences names no sentence");
}

void parsePosition(const std::string &text, Options &o) {
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        throw UsageError("--position wants LAT,LON, not '" + text + "'");
    // The split is at the first comma, so "1,2,3" leaves "2,3" as the longitude, which parseNumber
    // refuses for its leftover comma. "1," fails as an empty number.
    const double lat = parseNumber("--position", text.substr(0, comma));
    const double lon = parseNumber("--position", text.substr(comma + 1));
    if (!TrackFromDegrees(lat, lon, o.start))
        throw UsageError("--position is out of range: latitude -90 to 90, longitude -180 to 180");
}

FloodPattern parsePattern(const std::string &text) {
    if (text == "random")
        return FloodPattern::Random;
    if (text == "text")
        return FloodPattern::Text;
    if (text == "hex-heavy")
        return FloodPattern::HexHeavy;
    throw UsageError("--pattern is random, text or hex-heavy, not '" + text + "'");
}

std::uint64_t parseMegabytes(const std::string &text) {
    const double mb = parseNumber("--flood", text);
    if (mb < 0 || mb > 1e6)
        throw UsageError("--flood wants 0 to 1000000 megabytes, not '" + text + "'");
    // Rounding, not truncating, keeps a product that lands just below a whole number from losing a
    // byte. 0.5 gives 500000.
    return static_cast<std::uint64_t>(std::llround(mb * 1e6));
}

} // namespace

Options ParseOptions(const std::vector<std::string> &args) {
    // A Track by itself starts at 0,0, so the default position is set here, before --position can
    // replace it. The result can be ignored because both constants are in range.
    Options o;
    (void)TrackFromDegrees(kDefaultLat, kDefaultLon, o.start);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // The split is at the first '=', so "--imei=a=b" has the value "a=b". "--imei=" has a
        // value too, the empty one, and does not use up the next argument.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            hasValue = true;
        }
        const auto flag = [&](bool &target) {
            if (hasValue)
                throw UsageError(name + " takes no value");
            target = true;
        };
        // Moves i on, so that the loop does not read the value as an option. The next argument is
        // taken whatever it looks like, which lets "--position -33.8,151.2" work although its
        // value begins with a dash.
        const auto take = [&]() -> std::string {
            if (hasValue)
                return value;
            if (i + 1 >= args.size())
                throw UsageError(name + " wants a value");
            return args[++i];
        };
        // The caps on the period and the flood delay, 86400000 and 3600000, fit an int, so the
        // casts lose nothing. --help does not end the parsing: a bad argument after it still
        // throws.
        if (name == "--help" || name == "-h")
            flag(o.help);
        else if (name == "--quiet")
            flag(o.quiet);
        else if (name == "--stats")
            flag(o.stats);
        else if (name == "--exit-after-flood")
            flag(o.exitAfterFlood);
        else if (name == "--period")
            o.periodMs = static_cast<int>(parseCount(name, take(), 86400000));
        else if (name == "--sentences")
            parseSentences(take(), o);
        else if (name == "--imei")
            o.imei = take();
        else if (name == "--position")
            parsePosition(take(), o);
        else if (name == "--flood")
            o.floodBytes = parseMegabytes(take());
        else if (name == "--pattern")
            o.pattern = parsePattern(take());
        else if (name == "--bps")
            o.bps = parseCount(name, take(), 100000000);
        else if (name == "--flood-delay")
            o.floodDelayMs = static_cast<int>(parseCount(name, take(), 3600000));
        else if (name == "--seed")
            o.seed = parseCount(name, take(), UINT64_MAX);
        else
            throw UsageError("unknown option '" + name + "' (see --help)");
    }
    // Tested after the loop so that the two options may come in either order. Without a flood, the
    // server would find nothing left to drain and end on its first pass if no terminal was there
    // yet.
    if (o.exitAfterFlood && o.floodBytes == 0)
        throw UsageError("--exit-after-flood needs --flood");
    return o;
}

// Defaults, limits and names are typed into the text, not taken from Options or the constants, so
// a change there has to be repeated here.
std::string HelpText(const std::string &program) {
    // The raw string ends at the first closing parenthesis followed directly by a double quote, so
    // the text must not contain that pair.
    return "Usage: " + program + R"( [OPTION]...
A GPS tracker on a pseudo-terminal. The first line of output is the path of the
pseudo-terminal's slave: open it with any serial terminal. Whatever line speed the
terminal sets is ignored, as a pseudo-terminal has none.

Position reports (sent only while a terminal holds the slave open):
  --period MS          one round of reports every MS milliseconds (default 1000;
                       0 sends none)
  --sentences LIST     comma-separated, any of GPRMC,GPGGA,GPGSA,GPGSV,GLGSV,FRCMD
                       (default all): the GSV sentences describe ten GPS satellites
                       (eight of them used, as GPGSA says) and four GLONASS ones
  --imei TEXT          the IMEI in $FRCMD reports (default 864000012345678)
  --position LAT,LON   start position in signed decimal degrees (default
                       22.535390,114.068815); it moves about two metres per round
                       $FRCMD always says N and E, as the device console composes it.

Flood (for benchmarks and load tests; reports pause while it runs):
  --flood MB           send MB megabytes (1 MB = 1000000 bytes; fractions allowed)
  --pattern P          random (default), text (printable lines of 78 characters and
                       CR LF) or hex-heavy (mostly bytes outside 0x20-0x7E)
  --bps RATE           pace the flood to RATE bits per second, 10 bits a byte, in
                       bursts every 50 ms (576 bytes at 115200); 0 = full speed (default)
  --flood-delay MS     wait MS milliseconds after a terminal opens the slave before
                       flooding, so that its flush at open loses nothing (default 500)
  --seed N             seed of the flood's pseudo-random bytes (default 1)
  --exit-after-flood   exit once the terminal has read the whole flood, or has closed
                       the port after it was written (when the terminal holds the port
                       exclusively and this runs without root, only the close tells)

Other:
  --quiet              no line on standard error per frame
  --stats              print the counters to standard error at exit (SIGUSR1 prints
                       them at any time)
  --help               this text

Commands: device frames "@@", length (2 bytes, high first, the whole frame's length),
payload, CRC-16/CCITT-FALSE over everything before it (2 bytes, high first), CR LF.
A frame whose length, CRC or CR LF is wrong is counted as bad and ignored; the parser
then looks for the next "@@". An incomplete frame counts as bad after 500 ms of silence.

Replies are frames of the same format. Fields inside payloads go low byte first.
  D0 addr(4) count(2)   read:  D0 addr(4) n(2) and the n bytes read, where n is the
                               count, at most 65520 so that the reply fits one frame
  D1 addr(4) data...    write: D1 addr(4) n(2), n being the number of bytes stored
  90 00 00 00 00        test:  90 "TRACKER-SIM 1.0"
The flash holds 4 MiB and starts erased (every byte FF). Addresses wrap at 4 MiB,
as on a flash chip whose upper address lines are unused: 0x00400010 is 0x00000010,
and a read or write running past the end goes on at 0. Malformed and unknown
commands get no reply; they are counted and logged on standard error.

SIGINT, SIGTERM and SIGHUP end the simulator. Exit status: 0, or 2 for a bad option.
)";
}
