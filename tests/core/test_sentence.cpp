// The free sentence and the position report, each closed by its XOR checksum.
#include "core/sentence.h"

#include <gtest/gtest.h>

namespace {

// Builds lines from literal bodies and field sets and compares each whole line, so framing, field
// order and checksum are held together. The checksum is the XOR of the bytes after the first, as
// two upper-case hex digits: ABC gives 41^42^43 = 40, and a star inside the body counts too.
TEST(FreeSentence, WorkedExamplesAndEdges) {
    const struct {
        const char *body;
        const char *line;
    } cases[] = {
        {"0", "$0*30"},
        {"ABC", "$ABC*40"},
        {"", "$*00"},
        {"A*B", "$A*B*29"},
        {"AA", "$AA*00"},
        {"\x0F", "$\x0F*0F"},
        {"GPGLL,4916.45,N,12311.12,W,225444,A,", "$GPGLL,4916.45,N,12311.12,W,225444,A,*1D"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FreeSentence(c.body), c.line) << c.body;
}

PositionFields defaults() {
    PositionFields f;
    f.imei = "0";
    f.latitude = "2232.1234";
    f.longitude = "11404.1289";
    f.altitude = "0";
    f.heading = "0";
    f.speed = "0";
    return f;
}

TEST(PositionReport, WorkedReports) {
    EXPECT_EQ(PositionReport(defaults()),
              "$FRCMD,0,_SendMessage,,2232.1234,N,11404.1289,E,0,0,0,180209,101000.00,1,"
              "SosButton=1*22");

    // Different values show the order, which the defaults' zeros would hide: altitude, speed,
    // heading come out as 35,12,270.
    PositionFields f = defaults();
    f.imei = "864";
    f.altitude = "35";
    f.speed = "12";
    f.heading = "270";
    EXPECT_EQ(PositionReport(f),
              "$FRCMD,864,_SendMessage,,2232.1234,N,11404.1289,E,35,12,270,180209,101000.00,1,"
              "SosButton=1*28");
}

TEST(PositionReport, EmptyFieldsStayBetweenTheirCommas) {
    EXPECT_EQ(PositionReport(PositionFields{}),
              "$FRCMD,,_SendMessage,,,N,,E,,,,180209,101000.00,1,SosButton=1*15");
}

TEST(SentenceChecksum, LeavesOutTheFirstCharacterOnly) {
    EXPECT_EQ(SentenceChecksum("$"), "*00");
    EXPECT_EQ(SentenceChecksum(""), "*00");
    // A high byte must stay two digits, so it may not be sign-extended on its way into the XOR.
    EXPECT_EQ(SentenceChecksum("$\xFF"), "*FF");
    EXPECT_EQ(SentenceChecksum("X0"), "*30");
}

} // namespace
