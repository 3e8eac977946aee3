// The line's framing, speed and flow control, and the modem lines, as the port object takes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, Two };
enum class FlowControl { None, RtsCts, XonXoff };

// The defaults are the line the program always ran: 8N1 at 9600, no flow control.
struct LineSettings {
    std::uint32_t baud = 9600;
    int dataBits = 8; // 5 to 8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    FlowControl flow = FlowControl::None;

    bool operator==(const LineSettings &) const = default;
};

// "74880 8N1", "9600 7E2 RTS/CTS": speed, data bits, parity letter, stop bits, flow control.
[[nodiscard]] std::string DescribeLine(const LineSettings &line);
// The settings DescribeLine gave the text; none for any other text, so a damaged stored value
// cannot reach the line.
[[nodiscard]] std::optional<LineSettings> ParseLine(std::string_view text);

enum class ModemLine { Dtr, Rts };

// The input lines as the device reports them.
struct ModemInputs {
    bool cts = false;
    bool dsr = false;
    bool dcd = false;
    bool ri = false;

    bool operator==(const ModemInputs &) const = default;
};
