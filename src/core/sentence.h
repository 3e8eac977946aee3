// Position report sentences closed by the NMEA-style XOR checksum.
#pragma once

#include <string>
#include <string_view>

// "*" and two upper-case hex digits of the XOR of every character after the first.
[[nodiscard]] std::string SentenceChecksum(std::string_view sentence);

// "$" body, then its checksum.
[[nodiscard]] std::string FreeSentence(std::string_view body);

struct PositionFields {
    std::string imei;
    std::string latitude;
    std::string longitude;
    std::string altitude;
    std::string heading;
    std::string speed;
};

// The "$FRCMD" position report with its checksum.
[[nodiscard]] std::string PositionReport(const PositionFields &fields);
