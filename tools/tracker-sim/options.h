// The simulator's command line.
#pragma once

#include "flood.h"
#include "reports.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct Options {
    int periodMs = 1000;
    bool gprmc = true;
    bool gpgga = true;
    bool frcmd = true;
    bool gpgsa = true;
    bool gpgsv = true;
    bool glgsv = true;
    std::string imei = "864000012345678";
    Track start;
    std::uint64_t floodBytes = 0;
    FloodPattern pattern = FloodPattern::Random;
    std::uint64_t bps = 0;
    int floodDelayMs = 500;
    std::uint64_t seed = 1;
    bool exitAfterFlood = false;
    bool quiet = false;
    bool stats = false;
    bool help = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Arguments without the program name; throws UsageError with a message for the user.
[[nodiscard]] Options ParseOptions(const std::vector<std::string> &args);

// `program` is the name the user ran it by: installed, it is kestrum-tracker-sim.
[[nodiscard]] std::string HelpText(const std::string &program);
