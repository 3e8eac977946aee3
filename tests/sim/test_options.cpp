// The command line: values taken, mistakes refused with a message.
#include "options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, TakesEveryOptionInBothSpellings) {
    const Options o = ParseOptions({"--period=250", "--sentences", "FRCMD,GPGGA", "--imei", "123",
                                    "--position", "-33.5,151.25", "--flood", "0.5",
                                    "--pattern=hex-heavy", "--bps", "115200", "--flood-delay", "0",
                                    "--seed", "9", "--exit-after-flood", "--quiet", "--stats"});
    EXPECT_EQ(o.periodMs, 250);
    // The list names the whole set: a sentence left out of it is off.
    EXPECT_FALSE(o.gprmc);
    EXPECT_TRUE(o.gpgga && o.frcmd);
    EXPECT_FALSE(o.gpgsa || o.gpgsv || o.glgsv);
    const Options sky = ParseOptions({"--sentences", "GLGSV,GPGSA,GPGSV"});
    EXPECT_TRUE(sky.gpgsa && sky.gpgsv && sky.glgsv);
    EXPECT_FALSE(sky.gprmc || sky.gpgga || sky.frcmd);
    EXPECT_EQ(o.imei, "123");
    // -33.5 and 151.25 are exact in binary, so these comparisons need no tolerance. The leading
    // minus also shows that a value may start with a dash.
    EXPECT_EQ(o.start.lat, -33.5 * kUnitsPerDegree);
    EXPECT_EQ(o.start.lon, 151.25 * kUnitsPerDegree);
    // The flood is given in millions of bytes, not in units of 1048576, so 0.5 means 500000.
    EXPECT_EQ(o.floodBytes, 500000u);
    EXPECT_EQ(o.pattern, FloodPattern::HexHeavy);
    EXPECT_EQ(o.bps, 115200u);
    EXPECT_EQ(o.floodDelayMs, 0);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.exitAfterFlood && o.quiet && o.stats);
}

TEST(Options, RefusesMistakes) {
    // Less obvious cases: "10x" must not pass as 10, "nan" compares false with any limit and so
    // slips through a plain range check, and twenty nines overflow 64 bits. --exit-after-flood is
    // refused without a flood to wait for, and a flag such as --quiet takes no value.
    const std::vector<std::vector<std::string>> cases = {
        {"--period"},
        {"--period", "-1"},
        {"--period", "10x"},
        {"--sentences", "GPRMC,GPXXX"},
        {"--sentences", ""},
        {"--position", "22.5"},
        {"--position", "91,0"},
        {"--position", "nan,0"},
        {"--flood", "-1"},
        {"--pattern", "zeros"},
        {"--bps", "99999999999999999999"},
        {"--exit-after-flood"},
        {"--quiet=yes"},
        {"--colour"},
    };
    for (const auto &args : cases)
        EXPECT_THROW((void)ParseOptions(args), UsageError) << args[0];
}

TEST(Options, HelpDocumentsEveryOption) {
    const std::string help = HelpText("kestrum-tracker-sim");
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the usage line.
    EXPECT_EQ(help.rfind("Usage: kestrum-tracker-sim [OPTION]...\n", 0), 0u) << help;
    // The space after "--flood" matters: without it the entry would be satisfied by
    // "--flood-delay" and a missing description would go unnoticed.
    for (const char *name :
         {"--period", "--sentences", "--imei", "--position", "--flood ", "--pattern", "--bps",
          "--flood-delay", "--seed", "--exit-after-flood", "--quiet", "--stats", "--help"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

} // namespace
