// Sentence finding: "$" to CR or LF, the checksum, and the dispatch by sentence type.
#include "core/nmea.h"
#include "core/icaldata.h"

#include <cstring>

namespace {

int hexValue(char c) {
    return IsHexDigit(c) ? HexDigitValue(c) : -1;
}

bool isAlphanumeric(std::string_view a) {
    for (char c : a)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Proprietary sentences are "P", the maker's three letters and whatever type the maker chose.
bool isProprietary(std::string_view a) {
    return a.size() >= 4 && a.size() <= 9 && a[0] == 'P' && isAlphanumeric(a);
}

ApplyResult applyKnown(std::string_view type, NmeaState &st, GsvSequence &gsv, SentenceFields s) {
    if (type == "RMC")
        return ApplyRmc(st, s);
    if (type == "GGA")
        return ApplyGga(st, s);
    if (type == "GLL")
        return ApplyGll(st, s);
    if (type == "VTG")
        return ApplyVtg(st, s);
    if (type == "GSA")
        return ApplyGsa(st, s);
    return ApplyGsv(st, gsv, s);
}

} // namespace

void NmeaDecoder::feed(std::string_view bytes) {
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        if (!m_inLine) {
            p = static_cast<const char *>(std::memchr(p, '$', std::size_t(end - p)));
            if (!p)
                return;
            ++p;
            startLine();
            continue;
        }
        // The sentence's own characters go over as one run: a text flood is mostly such runs.
        const char *run = p;
        while (run < end && *run >= 0x20 && *run <= 0x7E && *run != '$')
            ++run;
        const std::size_t count = static_cast<std::size_t>(run - p);
        const std::size_t room = m_line.size() - m_length;
        if (count > room) {
            // Longer than any sentence: the character that does not fit ends the line.
            ++m_counters.dropped;
            m_inLine = false;
            p += room + 1;
            continue;
        }
        std::memcpy(m_line.data() + m_length, p, count);
        m_length += count;
        p = run;
        if (p == end)
            return;
        const char c = *p++;
        if (c == '\r' || c == '\n') {
            endLine(true);
        } else if (c == '$') {
            endLine(false);
            startLine();
        } else {
            // Binary data broke into the line: whatever it held is not a sentence.
            ++m_counters.dropped;
            m_inLine = false;
        }
    }
}

void NmeaDecoder::startLine() {
    m_inLine = true;
    m_length = 0;
}

void NmeaDecoder::endLine(bool terminated) {
    m_inLine = false;
    const std::string_view line(m_line.data(), m_length);
    const std::size_t star = line.find('*');
    if (star == std::string_view::npos) {
        // Without a line end or a checksum, a line cut short cannot be told from a whole one.
        if (terminated && !line.empty())
            decode(line);
        else
            ++m_counters.dropped;
        return;
    }
    const unsigned x = NmeaChecksum(line.substr(0, star));
    const int hi = star + 3 == line.size() ? hexValue(line[star + 1]) : -1;
    const int lo = hi < 0 ? -1 : hexValue(line[star + 2]);
    if (lo < 0 || unsigned(hi * 16 + lo) != x) {
        ++m_counters.checksumErrors;
        return;
    }
    decode(line.substr(0, star));
}

void NmeaDecoder::decode(std::string_view body) {
    NmeaFields fields;
    const std::size_t n = SplitNmeaFields(body, fields);
    const std::string_view address = fields[0];
    const bool proprietary = isProprietary(address);
    if (!proprietary && (address.size() != 5 || !isAlphanumeric(address))) {
        ++m_counters.dropped;
        return;
    }
    ++m_counters.sentences;
    const std::string_view type = address.substr(2);
    const bool position = type == "RMC" || type == "GGA" || type == "GLL";
    if (proprietary || !(position || type == "VTG" || type == "GSA" || type == "GSV")) {
        ++m_counters.unknown;
        return;
    }
    const ApplyResult result = n <= fields.size()
                                   ? applyKnown(type, m_state, m_gsv, SentenceFields{fields, n})
                                   : ApplyResult::Malformed;
    if (result != ApplyResult::Applied)
        ++m_counters.malformed;
    if (result == ApplyResult::Malformed || !position)
        return;
    m_state.talker = {address[0], address[1]};
    m_track.note(m_state);
}
