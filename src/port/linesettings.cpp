// The line settings in the short form users know from other terminals, and back.
#include "port/linesettings.h"

#include <cstdint>

namespace {
// Turns line settings into one short text and reads that text back, refusing a frame or flow
// suffix it does not know. Both directions share this array: describing indexes it by the Parity
// value, and parsing takes a letter's position as that value, so its order must stay that of the
// enum.
constexpr char kParity[] = {'N', 'O', 'E', 'M', 'S'};
}

std::string DescribeLine(const LineSettings &line) {
    std::string text = std::to_string(line.baud) + ' ' + std::to_string(line.dataBits) +
                       kParity[static_cast<int>(line.parity)] +
                       (line.stopBits == StopBits::Two ? '2' : '1');
    if (line.flow == FlowControl::RtsCts)
        text += " RTS/CTS";
    if (line.flow == FlowControl::XonXoff)
        text += " XON/XOFF";
    return text;
}

std::optional<LineSettings> ParseLine(std::string_view text) {
    const std::size_t space = text.find(' ');
    // Ten digits are enough for the largest 32-bit speed, 4294967295, and few enough that the
    // 64-bit sum below cannot overflow before its range check.
    if (space == std::string_view::npos || space == 0 || space > 10)
        return std::nullopt;
    std::uint64_t baud = 0;
    for (const char c : text.substr(0, space)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        baud = baud * 10 + static_cast<std::uint64_t>(c - '0');
    }
    std::string_view frame = text.substr(space + 1);
    if (baud == 0 || baud > UINT32_MAX || frame.size() < 3 || frame[0] < '5' || frame[0] > '8')
        return std::nullopt;
    LineSettings line;
    line.baud = static_cast<std::uint32_t>(baud);
    line.dataBits = frame[0] - '0';
    // The array has no terminating zero, so its length is given; 'E' is found at 2, which is
    // Parity::Even.
    const std::string_view parities(kParity, sizeof kParity);
    const std::size_t parity = parities.find(frame[1]);
    if (parity == std::string_view::npos || (frame[2] != '1' && frame[2] != '2'))
        return std::nullopt;
    line.parity = static_cast<Parity>(parity);
    line.stopBits = frame[2] == '2' ? StopBits::Two : StopBits::One;
    const std::string_view flow = frame.substr(3);
    if (flow == " RTS/CTS")
        line.flow = FlowControl::RtsCts;
    else if (flow == " XON/XOFF")
        line.flow = FlowControl::XonXoff;
    else if (!flow.empty())
        return std::nullopt;
    return line;
}
