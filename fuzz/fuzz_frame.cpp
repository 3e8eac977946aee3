// BuildDeviceFrame: its frames are whole, carry the right CRC and pass the parser unchanged.
#include "check.h"
#include "core/frame.h"
#include "core/icrc.h"
#include "frameparser.h"

#include <string>

// Builds a frame from the input, cut to kMaxFramePayload, and checks it piece by piece: "@@", two
// length bytes, the payload, two CRC bytes and CR LF. The same frame then goes to FrameParser in
// two parts, and exactly that payload must come back.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    std::string_view payload = AsText(data, size);
    if (payload.size() > kMaxFramePayload)
        payload = payload.substr(0, kMaxFramePayload);
    const std::string frame = BuildDeviceFrame(payload);
    const std::size_t n = frame.size();

    Require(n == payload.size() + kFrameOverhead, "eight bytes around the payload");
    Require(frame.compare(0, 2, "@@") == 0 && frame.compare(n - 2, 2, "\r\n") == 0,
            "starts with @@ and ends with CR LF");
    // High byte first. The casts keep a byte of 0x80 or more from being sign-extended and spoiling
    // the sum.
    Require((static_cast<unsigned char>(frame[2]) << 8 | static_cast<unsigned char>(frame[3])) ==
                static_cast<int>(n),
            "the length field is the whole frame's length");
    Require(frame.compare(4, payload.size(), payload) == 0, "the payload unchanged");
    std::uint16_t crc = 0xFFFF;
    // The CRC covers the frame from "@@" to the payload's end; the last four bytes, the CRC itself
    // and CR LF, stay out.
    for (std::size_t i = 0; i + 4 < n; ++i)
        crc = Crc16Update(crc, static_cast<std::uint8_t>(frame[i]));
    Require(crc == Crc16(std::string_view(frame).substr(0, n - 4)), "both CRC forms agree");
    Require((static_cast<unsigned char>(frame[n - 4]) << 8 |
             static_cast<unsigned char>(frame[n - 3])) == crc,
            "the CRC high byte first");

    // Split where the payload's first byte says, as the line might.
    const std::size_t cut = size ? data[0] % (n + 1) : 0;
    // cut runs from 0 to n, so either part may be empty. A 3-byte payload makes n 11; if it starts
    // with "A" (65), cut is 65 % 12 = 5, just after the first payload byte.
    FrameParser parser;
    std::vector<std::string> got = parser.feed(std::string_view(frame).substr(0, cut));
    for (auto &p : parser.feed(std::string_view(frame).substr(cut)))
        got.push_back(std::move(p));
    Require(got.size() == 1 && got[0] == payload, "the parser gives the payload back");
    Require(parser.badFrames() == 0 && !parser.hasPending(), "nothing bad, nothing left over");
    return 0;
}
