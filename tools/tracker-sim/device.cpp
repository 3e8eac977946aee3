// Answers to 0xD0 read, 0xD1 write and 0x90 test, over a 4 MiB flash that starts erased.
#include "device.h"

#include "core/flashcmd.h"
#include "core/frame.h"

#include <cstdio>

namespace {

// Turns one frame payload at a time into an Answer: the first byte picks the command, the length
// is checked before any field is read, and the result carries the reply and a log note. Malformed
// and unknown commands leave the reply empty. Reads and writes share one flash array, so a write
// shows in later reads.
constexpr std::size_t kHeadBytes = 5; // command byte and 32-bit address
constexpr std::size_t kReadHead = kHeadBytes + 2;
// A read answer must still fit one frame: its head, then the data.
constexpr std::size_t kMaxReadData = kMaxFramePayload - kReadHead;

// Needs at least four bytes, low byte first: 78 56 34 12 gives 0x12345678. The top byte is widened
// to unsigned before its shift, since 0x80 or more shifted by 24 would not fit an int.
std::uint32_t le32(std::string_view b) {
    return static_cast<std::uint8_t>(b[0]) | (static_cast<std::uint8_t>(b[1]) << 8) |
           (static_cast<std::uint8_t>(b[2]) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[3])) << 24);
}

std::uint16_t le16(std::string_view b) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0]) |
                                      (static_cast<std::uint8_t>(b[1]) << 8));
}

// Low byte first, and only the low 16 bits: 0x0102 goes out as 02 01.
void putLe16(std::string &out, std::size_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// The format must take exactly one unsigned. The longest text used here, "0x" and eight digits,
// needs 11 bytes with its NUL.
std::string hexText(const char *format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string hexAddress(std::uint32_t address) {
    return hexText("0x%08X", address);
}

} // namespace

SimDevice::SimDevice() : m_flash(kFlashSize, '\xFF') {}

std::string SimDevice::read(std::uint32_t address, std::size_t count) const {
    std::string out;
    out.reserve(count);
    // Each byte wraps on its own: two bytes from 0x3FFFFF are the last one and then the one at 0.
    for (std::size_t i = 0; i < count; ++i)
        out += m_flash[(address + i) % kFlashSize];
    return out;
}

void SimDevice::write(std::uint32_t address, std::string_view data) {
    // Bytes are replaced outright, with no erase needed first.
    for (std::size_t i = 0; i < data.size(); ++i)
        m_flash[(address + i) % kFlashSize] = data[i];
}

Answer SimDevice::handle(std::string_view payload) {
    if (payload.empty())
        return {Answer::Kind::Malformed, {}, "empty payload"};
    const auto command = static_cast<std::uint8_t>(payload[0]);
    if (command == FlashReadCommand) {
        if (payload.size() != kReadHead)
            return {Answer::Kind::Malformed, {}, "read command of wrong length"};
        const std::uint32_t address = le32(payload.substr(1));
        const std::uint16_t asked = le16(payload.substr(kHeadBytes));
        // A longer request is shortened, not refused; the reply's count field gives the number of
        // bytes really sent.
        const std::size_t count = asked < kMaxReadData ? asked : kMaxReadData;
        std::string reply(payload.substr(0, kHeadBytes));
        putLe16(reply, count);
        reply += read(address, count);
        return {Answer::Kind::Read, reply,
                "read " + std::to_string(count) + " bytes at " + hexAddress(address)};
    }
    if (command == FlashWriteCommand) {
        if (payload.size() < kHeadBytes)
            return {Answer::Kind::Malformed, {}, "write command without an address"};
        const std::uint32_t address = le32(payload.substr(1));
        // May be empty: nothing is written then, and the reply reports a count of 0.
        const std::string_view data = payload.substr(kHeadBytes);
        write(address, data);
        std::string reply(payload.substr(0, kHeadBytes));
        putLe16(reply, data.size());
        return {Answer::Kind::Write, reply,
                "wrote " + std::to_string(data.size()) + " bytes at " + hexAddress(address)};
    }
    if (command == TestCommand) {
        // Four bytes must follow the command byte, but their values are not looked at.
        if (payload.size() != kHeadBytes)
            return {Answer::Kind::Malformed, {}, "test command of wrong length"};
        std::string reply(1, static_cast<char>(TestCommand));
        reply += kTestReplyText;
        return {Answer::Kind::Test, reply, "test"};
    }
    return {Answer::Kind::Unknown, {}, "unknown command " + hexText("0x%02X", command)};
}
