// FrameParser on any bytes in any pieces: no crash, and only frames that really were sent.
#include "check.h"
#include "core/frame.h"
#include "frameparser.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the piece size, so the same stream arrives cut in many ways.
    const std::size_t piece = data[0] % 64 + 1;
    const std::string_view stream = AsText(data + 1, size - 1);
    FrameParser parser;
    std::vector<std::string> got;
    for (std::size_t at = 0; at < stream.size(); at += piece)
        for (auto &p : parser.feed(stream.substr(at, piece)))
            got.push_back(std::move(p));
    for (auto &p : parser.idle())
        got.push_back(std::move(p));

    Require(!parser.hasPending(), "a quiet line leaves nothing pending");
    Require(parser.goodFrames() == got.size(), "every good frame yields its payload");
    std::size_t framed = 0;
    for (const std::string &p : got) {
        Require(stream.find(BuildDeviceFrame(p)) != std::string_view::npos,
                "a payload comes only from a whole frame in the input");
        framed += p.size() + kFrameOverhead;
    }
    Require(framed + parser.skippedBytes() <= stream.size(), "no byte counted twice");
    return 0;
}
