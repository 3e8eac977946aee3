// Wrapping a command payload in the device frame.
#include "core/frame.h"

#include "core/icrc.h"

#include <cstdint>
#include <stdexcept>

std::string BuildDeviceFrame(std::string_view payload) {
    // A cut length field would send a frame the tracker misreads; refuse instead.
    if (payload.size() > kMaxFramePayload)
        throw std::length_error("device frame payload too long");

    const auto length = static_cast<std::uint16_t>(payload.size() + kFrameOverhead);
    std::string frame;
    frame.reserve(length);
    frame += "@@";
    frame.push_back(static_cast<char>(length >> 8));
    frame.push_back(static_cast<char>(length & 0xFF));
    frame += payload;
    const std::uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<char>(crc >> 8));
    frame.push_back(static_cast<char>(crc & 0xFF));
    frame += "\r\n";
    return frame;
}
