// RMC, GGA, GLL, VTG, GSA and GSV: every field is read first, the state changes only after.
#include "core/nmeasentences.h"

#include <algorithm>

namespace {

// Values that read but that no receiver can report, each taken as missing.
class Plausible {
public:
    // An empty value passes, since missing is not the same as implausible. A failing one is
    // cleared, so the caller stores "unknown" instead of a wrong number.
    template <typename T, typename Check> void check(std::optional<T> &value, Check plausible) {
        if (value && !plausible(*value)) {
            value.reset();
            m_dropped = true;
        }
    }

    // Both bounds are included, so a course of exactly 360 stays.
    void within(std::optional<double> &value, double low, double high) {
        check(value, [low, high](double v) { return v >= low && v <= high; });
    }

    // ValueDropped still means the state was updated. The decoder counts it as malformed but goes
    // on to note the position, which it does not do after Malformed.
    [[nodiscard]] ApplyResult result() const {
        return m_dropped ? ApplyResult::ValueDropped : ApplyResult::Applied;
    }

private:
    // One flag covers all checks, so each sentence needs its own Plausible.
    bool m_dropped = false;
};

// Both values are set or both are empty, because readPosition fills them together.
struct Position {
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// Four fields from `at`: latitude, N/S, longitude, E/W; all empty when there is no fix.
bool readPosition(const NmeaFields &f, std::size_t at, Position &p) {
    // p stays as the caller made it, empty, and setPosition then clears the old position. A partly
    // filled group goes on to the parsers and fails, as with a latitude lacking its hemisphere.
    if (f[at].empty() && f[at + 1].empty() && f[at + 2].empty() && f[at + 3].empty())
        return true;
    double lat = 0;
    double lon = 0;
    if (!ParseLatitude(f[at], f[at + 1], lat) || !ParseLongitude(f[at + 2], f[at + 3], lon))
        return false;
    p = {lat, lon};
    return true;
}

// No satellite is used in a solution there is not, whatever the last GSA listed.
void setFix(NmeaState &st, bool valid) {
    st.fixValid = valid;
    // Clears the lists of all systems at once; later GSA sentences fill them again.
    if (!valid)
        st.used = {};
}

// Empty values are copied too, so a sentence without a fix removes the old position.
void setPosition(NmeaState &st, const Position &p) {
    st.latitude = p.latitude;
    st.longitude = p.longitude;
}

// The single-letter mode indicator of NMEA 2.3 and later, when the sentence has the field.
bool readMode(const SentenceFields &s, std::size_t at, char &mode) {
    // An absent field leaves mode alone, so callers start it from the stored indicator. A field
    // that is present but empty sets it to 0.
    if (s.n <= at)
        return true;
    if (s.f[at].size() > 1)
        return false;
    mode = s.f[at].empty() ? 0 : s.f[at][0];
    return true;
}

// Unlike most fields, an empty status is malformed, because validity cannot be left open.
bool readStatus(std::string_view text, bool &valid) {
    if (text != "A" && text != "V")
        return false;
    valid = text == "A";
    return true;
}

std::optional<GnssSystem> systemOfTalker(std::string_view talker) {
    if (talker == "GP")
        return GnssSystem::Gps;
    if (talker == "GL")
        return GnssSystem::Glonass;
    if (talker == "GA")
        return GnssSystem::Galileo;
    if (talker == "GB" || talker == "BD")
        return GnssSystem::BeiDou;
    if (talker == "GQ" || talker == "QZ")
        return GnssSystem::Qzss;
    if (talker == "GI")
        return GnssSystem::NavIC;
    // "GN", a mix of systems, ends here, and the callers then go by satellite number.
    return std::nullopt;
}

// For "GN" sentences without a system ID: the numbering most receivers use (NMEA for GPS,
// SBAS, GLONASS and QZSS; u-blox's extended ranges for BeiDou and Galileo).
std::optional<GnssSystem> systemOfPrn(int prn) {
    // 33 to 64 are SBAS numbers, filed under GPS.
    if (prn >= 1 && prn <= 64)
        return GnssSystem::Gps;
    if (prn >= 65 && prn <= 96)
        return GnssSystem::Glonass;
    if (prn >= 193 && prn <= 200)
        return GnssSystem::Qzss;
    if ((prn >= 201 && prn <= 263) || (prn >= 401 && prn <= 437))
        return GnssSystem::BeiDou;
    if (prn >= 301 && prn <= 336)
        return GnssSystem::Galileo;
    return std::nullopt;
}

// NMEA 4.11's system ID: 1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS, 6 NavIC.
std::optional<GnssSystem> systemOfId(int id) {
    if (id < 1 || id > int(kGnssSystems))
        return std::nullopt;
    // Relies on the enumerators running from 0 in the order of the IDs.
    return GnssSystem(id - 1);
}

// Reads signal strength as well as angles. Empty text gives -1, which no parsed value can be, as
// signs are rejected. Limits must fit 16 bits.
bool readAngle(std::string_view text, int limit, std::int16_t &out) {
    int v = -1;
    if (!text.empty() && (!ParseNmeaUnsigned(text, v) || v > limit))
        return false;
    out = std::int16_t(v);
    return true;
}

// NMEA 4.10's signal ID, one hex digit.
bool readSignal(std::string_view text, std::uint8_t &signal) {
    // Leaves the caller's 0, the same value as for a sentence without the field.
    if (text.empty())
        return true;
    if (text.size() != 1)
        return false;
    const char c = text[0];
    if (c >= '0' && c <= '9')
        signal = std::uint8_t(c - '0');
    else if (c >= 'A' && c <= 'F')
        signal = std::uint8_t(c - 'A' + 10);
    else
        return false;
    return true;
}

// Keeps the groups sorted by system, then signal, with one group per pair. With signals 1 and 7 of
// a system stored, signal 6 goes between them, while another signal 7 replaces the old group.
void commitGroup(NmeaState &st, const GsvSequence &seq) {
    SatelliteGroup *begin = st.groups.data();
    SatelliteGroup *end = begin + st.groupCount;
    const auto before = [&](const SatelliteGroup &g) {
        return g.system < seq.system || (g.system == seq.system && g.signal < seq.signal);
    };
    SatelliteGroup *at = std::find_if_not(begin, end, before);
    if (at == end || at->system != seq.system || at->signal != seq.signal) {
        // A new group is discarded when the array is full, while existing ones can still be
        // replaced. The test must precede the shift, which writes one place past the current end.
        if (st.groupCount == st.groups.size())
            return;
        // The ranges overlap to the right, so the move has to start from the back.
        std::move_backward(at, end, end + 1);
        ++st.groupCount;
    }
    *at = SatelliteGroup{seq.system, seq.signal, seq.count, seq.satellites};
}

} // namespace

// Needs the fields up to the date, number 9; the mode in field 12 is optional. Empty time, speed,
// course or date clears the stored value.
ApplyResult ApplyRmc(NmeaState &st, SentenceFields s) {
    const NmeaFields &f = s.f;
    std::optional<int> time;
    bool valid = false;
    Position p;
    std::optional<double> speed;
    std::optional<double> course;
    std::optional<NmeaDate> date;
    char mode = st.modeIndicator;
    if (s.n < 10 || !ReadOptionalField(f[1], time, ParseNmeaTime) || !readStatus(f[2], valid) ||
        !readPosition(f, 3, p) || !ReadOptionalField(f[7], speed, ParseNmeaDecimal) ||
        !ReadOptionalField(f[8], course, ParseNmeaDecimal) ||
        !ReadOptionalField(f[9], date, ParseNmeaDate) || !readMode(s, 12, mode))
        return ApplyResult::Malformed;
    // A day that is not ("310224") must not reach a GPX time.
    Plausible plausible;
    plausible.check(date, IsCalendarDate);
    plausible.within(speed, 0.0, kMaxSpeedKnots);
    plausible.within(course, 0.0, 360.0);
    st.timeMs = time;
    // Mode "N" means no fix and overrules an "A" status.
    setFix(st, valid && mode != 'N');
    setPosition(st, p);
    st.speedKnots = speed;
    st.course = course;
    st.date = date;
    st.modeIndicator = mode;
    return plausible.result();
}

// The only sentence here that sets the altitude and the count of satellites used. That count is
// separate from the lists in st.used, which come from GSA.
ApplyResult ApplyGga(NmeaState &st, SentenceFields s) {
    const NmeaFields &f = s.f;
    std::optional<int> time;
    Position p;
    // An empty quality field keeps this 0, which counts as no fix below.
    int quality = 0;
    std::optional<int> used;
    std::optional<double> hdop;
    std::optional<double> altitude;
    if (s.n < 10 || !ReadOptionalField(f[1], time, ParseNmeaTime) || !readPosition(f, 2, p) ||
        (!f[6].empty() && !ParseNmeaUnsigned(f[6], quality)) ||
        !ReadOptionalField(f[7], used, ParseNmeaUnsigned) ||
        !ReadOptionalField(f[8], hdop, ParseNmeaDecimal) ||
        !ReadOptionalField(f[9], altitude, ParseNmeaDecimal))
        return ApplyResult::Malformed;
    Plausible plausible;
    plausible.within(hdop, 0.0, kMaxDop);
    // Negative altitudes are valid, so the range is symmetric.
    plausible.within(altitude, -kMaxAltitudeMetres, kMaxAltitudeMetres);
    st.timeMs = time;
    setPosition(st, p);
    st.ggaQuality = quality;
    setFix(st, quality > 0);
    st.satellitesUsed = used;
    st.hdop = hdop;
    st.altitude = altitude;
    return plausible.result();
}

// Needs no plausibility check: the parsers already bound the coordinates and the time, and no
// other number is read.
ApplyResult ApplyGll(NmeaState &st, SentenceFields s) {
    const NmeaFields &f = s.f;
    Position p;
    std::optional<int> time;
    bool valid = false;
    char mode = st.modeIndicator;
    if (s.n < 7 || !readPosition(f, 1, p) || !ReadOptionalField(f[5], time, ParseNmeaTime) ||
        !readStatus(f[6], valid) || !readMode(s, 7, mode))
        return ApplyResult::Malformed;
    setPosition(st, p);
    st.timeMs = time;
    setFix(st, valid && mode != 'N');
    st.modeIndicator = mode;
    return ApplyResult::Applied;
}

// Sets course and speed but leaves the fix alone, even when the mode says there is none.
ApplyResult ApplyVtg(NmeaState &st, SentenceFields s) {
    const NmeaFields &f = s.f;
    std::optional<double> course;
    std::optional<double> knots;
    std::optional<double> kmh;
    char mode = st.modeIndicator;
    if (s.n < 9 || !ReadOptionalField(f[1], course, ParseNmeaDecimal) ||
        !ReadOptionalField(f[5], knots, ParseNmeaDecimal) ||
        !ReadOptionalField(f[7], kmh, ParseNmeaDecimal) || !readMode(s, 9, mode))
        return ApplyResult::Malformed;
    Plausible plausible;
    plausible.within(course, 0.0, 360.0);
    plausible.within(knots, 0.0, kMaxSpeedKnots);
    // The same limit in km/h, so both units accept the same speeds.
    plausible.within(kmh, 0.0, kMaxSpeedKnots * 1.852);
    st.course = course;
    // This follows the checks, so an implausible knots value falls back to km/h: 18.52 km/h gives
    // 10 knots. With neither, the speed is cleared.
    st.speedKnots = knots ? knots : kmh ? std::optional<double>(*kmh / 1.852) : std::nullopt;
    st.modeIndicator = mode;
    return plausible.result();
}

// Replaces the used-satellite list of one system and the shared fix type and DOP values. A fix
// type of 2 or 3 does not mark the fix valid; RMC, GGA and GLL do that.
ApplyResult ApplyGsa(NmeaState &st, SentenceFields s) {
    const NmeaFields &f = s.f;
    int fixType = 0;
    UsedSatellites used;
    std::optional<double> pdop;
    std::optional<double> hdop;
    std::optional<double> vdop;
    int systemId = 0;
    // Eighteen fields are the address, two modes, twelve satellites and three DOP values. An empty
    // fix type is stored as 0.
    if (s.n < 18 ||
        (!f[2].empty() && (!ParseNmeaUnsigned(f[2], fixType) || fixType < 1 || fixType > 3)))
        return ApplyResult::Malformed;
    // Empty slots are skipped, so the numbers end up packed at the front and used.prns[0] is the
    // first one listed.
    for (std::size_t i = 3; i <= 14; ++i) {
        int prn = 0;
        if (f[i].empty())
            continue;
        // The limit keeps the 16-bit cast below from changing the number.
        if (!ParseNmeaUnsigned(f[i], prn) || prn > 0xFFFF)
            return ApplyResult::Malformed;
        used.prns[used.count++] = std::uint16_t(prn);
    }
    if (!ReadOptionalField(f[15], pdop, ParseNmeaDecimal) ||
        !ReadOptionalField(f[16], hdop, ParseNmeaDecimal) ||
        !ReadOptionalField(f[17], vdop, ParseNmeaDecimal) ||
        (s.n > 18 && !f[18].empty() && !ParseNmeaUnsigned(f[18], systemId)))
        return ApplyResult::Malformed;
    Plausible plausible;
    for (std::optional<double> *dop : {&pdop, &hdop, &vdop})
        plausible.within(*dop, 0.0, kMaxDop);

    // A system ID outranks the talker. An ID out of range gives no system, and the satellite
    // numbers are not tried then, since the sentence did name one.
    std::optional<GnssSystem> system =
        systemId ? systemOfId(systemId) : systemOfTalker(f[0].substr(0, 2));
    // A "GN" list without an ID belongs to the system of its satellites; an empty one
    // cannot say which system it empties, so it leaves the lists alone.
    if (!system && systemId == 0 && used.count > 0)
        system = systemOfPrn(used.prns[0]);
    st.gsaFixType = fixType;
    st.pdop = pdop;
    st.hdop = hdop;
    st.vdop = vdop;
    if (fixType == 1)
        setFix(st, false); // whichever system it speaks for
    else if (system)
        st.used[std::size_t(*system)] = used;
    return plausible.result();
}

// Collects a sequence of sentences in seq and stores the group only when the last one arrives, so
// the state never shows half a list. All parsing comes before the first change to seq. A malformed
// sentence thus leaves seq.next unadvanced, and the following one closes the sequence.
ApplyResult ApplyGsv(NmeaState &st, GsvSequence &seq, SentenceFields s) {
    const NmeaFields &f = s.f;
    int total = 0;
    int number = 0;
    int inView = 0;
    // Nine sentences of at most four satellites bound a sequence to 36 entries.
    if (s.n < 4 || !ParseNmeaUnsigned(f[1], total) || !ParseNmeaUnsigned(f[2], number) ||
        !ParseNmeaUnsigned(f[3], inView) || total < 1 || total > 9 || number < 1 || number > total)
        return ApplyResult::Malformed;
    const std::size_t rest = s.n - 4;
    // After the four leading fields come groups of four, so one field left over is the signal ID:
    // 8 fields hold one satellite, 9 hold one and a signal.
    const bool hasSignal = rest % 4 == 1;
    if (rest % 4 > 1 || rest / 4 > 4)
        return ApplyResult::Malformed;
    std::uint8_t signal = 0;
    if (hasSignal && !readSignal(f[s.n - 1], signal))
        return ApplyResult::Malformed;
    std::array<SatelliteInView, 4> read{};
    std::size_t quads = 0;
    // The bound leaves out a trailing signal ID, which does not fill a group.
    for (std::size_t at = 4; at + 4 <= s.n; at += 4) {
        // Some receivers pad the last sentence of a sequence with empty satellites.
        if (f[at].empty() && f[at + 1].empty() && f[at + 2].empty() && f[at + 3].empty())
            continue;
        // The index moves only for filled groups, so padding leaves no gaps in read.
        SatelliteInView &sat = read[quads++];
        int prn = 0;
        if (!ParseNmeaUnsigned(f[at], prn) || prn > 0xFFFF ||
            !readAngle(f[at + 1], 90, sat.elevation) || !readAngle(f[at + 2], 359, sat.azimuth) ||
            !readAngle(f[at + 3], 99, sat.snr))
            return ApplyResult::Malformed;
        sat.prn = std::uint16_t(prn);
    }

    std::optional<GnssSystem> system = systemOfTalker(f[0].substr(0, 2));
    // The first satellite stands for the whole sentence.
    if (!system && quads > 0)
        system = systemOfPrn(read[0].prn);
    if (!system)
        return ApplyResult::Applied; // well formed, but of no system we can place
    // Number 1 always starts afresh and discards an unfinished sequence. The expected number
    // starts at 1 and is raised below, so a sequence of one sentence passes straight through to
    // the commit.
    if (number == 1) {
        seq = GsvSequence{true, *system, signal, total, 1, 0, {}};
    } else if (!seq.open || seq.system != *system || seq.signal != signal || seq.total != total ||
               seq.next != number) {
        // A sentence of the sequence went missing: wait for the next one to start.
        seq.open = false;
        return ApplyResult::Applied;
    }
    // Cannot overrun: the checks above allow four satellites a sentence, and a sequence takes each
    // number once.
    for (std::size_t q = 0; q < quads; ++q)
        seq.satellites[seq.count++] = read[q];
    ++seq.next;
    if (number == total) {
        commitGroup(st, seq);
        // Once closed, a repeated last sentence is ignored instead of being added again.
        seq.open = false;
    }
    return ApplyResult::Applied;
}
