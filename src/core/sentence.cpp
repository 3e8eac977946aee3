// The free sentence and the "$FRCMD" position report, each with its XOR checksum.
#include "core/sentence.h"

#include "core/render.h"

#include <cstdint>

std::string SentenceChecksum(std::string_view sentence) {
    std::uint8_t x = 0;
    if (!sentence.empty()) {
        for (char c : sentence.substr(1))
            x ^= static_cast<std::uint8_t>(c);
    }
    return {'*', NibbleToHexChar(x >> 4), NibbleToHexChar(x & 0xF)};
}

std::string FreeSentence(std::string_view body) {
    std::string s = "$";
    s += body;
    return s + SentenceChecksum(s);
}

std::string PositionReport(const PositionFields &fields) {
    // Speed goes before heading, unlike the order of the edits on screen.
    const std::string s = "$FRCMD," + fields.imei + ",_SendMessage,," + fields.latitude + ",N," +
                          fields.longitude + ",E," + fields.altitude + "," + fields.speed + "," +
                          fields.heading + "," + "180209,101000.00,1,SosButton=1";
    return s + SentenceChecksum(s);
}
