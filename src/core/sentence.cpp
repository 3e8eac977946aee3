// The free sentence and the "$FRCMD" position report, each with its XOR checksum.
#include "core/sentence.h"

#include "core/nmeafields.h"
#include "core/render.h"

#include <cstdint>

std::string SentenceChecksum(std::string_view sentence) {
    const std::uint8_t x = sentence.empty() ? 0 : NmeaChecksum(sentence.substr(1));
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
