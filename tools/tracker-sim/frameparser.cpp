// Resynchronising device frame parser: "@@", length, payload, CRC-16, CR LF.
#include "frameparser.h"

#include "core/frame.h"
#include "core/icrc.h"

namespace {

// Bytes collect in one buffer, and both feed and idle scan it from the front, taking out the
// payloads of sound frames and leaving an unfinished tail for the next call. A rejected candidate
// gives up just its first byte, so a real frame starting inside it is still found.
constexpr std::size_t kHeader = 4;

// High byte first, and the length covers the whole frame, start mark included: 01 02 means 258
// bytes.
std::size_t frameLength(std::string_view header) {
    return (static_cast<std::uint8_t>(header[2]) << 8) | static_cast<std::uint8_t>(header[3]);
}

// The CRC, high byte first, covers everything before it, including the start mark and length.
bool frameIsSound(std::string_view frame) {
    const std::size_t n = frame.size();
    const std::uint16_t crc =
        (static_cast<std::uint8_t>(frame[n - 4]) << 8) | static_cast<std::uint8_t>(frame[n - 3]);
    return frame[n - 2] == '\r' && frame[n - 1] == '\n' && Crc16(frame.substr(0, n - 4)) == crc;
}

} // namespace

std::vector<std::string> FrameParser::feed(std::string_view bytes) {
    m_buf.append(bytes);
    return scan(false);
}

std::vector<std::string> FrameParser::idle() {
    return scan(true);
}

std::vector<std::string> FrameParser::scan(bool idle) {
    std::vector<std::string> payloads;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = m_buf.find("@@", pos);
        if (at == std::string::npos) {
            // A last "@" may be the first half of the next start mark.
            const bool keepAt = !idle && m_buf.size() > pos && m_buf.back() == '@';
            // With "ab@" pending, feed skips two bytes and keeps the "@"; idle skips all three.
            const std::size_t end = m_buf.size() - (keepAt ? 1 : 0);
            m_skipped += end - pos;
            pos = end;
            break;
        }
        m_skipped += at - pos;
        pos = at;
        const std::string_view rest = std::string_view(m_buf).substr(pos);
        const bool haveLength = rest.size() >= kHeader;
        const std::size_t length = haveLength ? frameLength(rest) : 0;
        // Must come before the payload is cut out, where a shorter length would make the unsigned
        // subtraction wrap.
        if (haveLength && length < kFrameOverhead) {
            ++m_bad;
            ++pos; // resynchronise on the next start mark
            continue;
        }
        if (!haveLength || rest.size() < length) {
            if (!idle)
                break;
            ++m_bad;
            ++pos;
            continue;
        }
        const std::string_view frame = rest.substr(0, length);
        if (!frameIsSound(frame)) {
            ++m_bad;
            ++pos;
            continue;
        }
        payloads.emplace_back(frame.substr(kHeader, length - kFrameOverhead));
        ++m_good;
        pos += length;
    }
    // Done once at the end, as the views above point into the buffer; the payloads are copies.
    m_buf.erase(0, pos);
    return payloads;
}
