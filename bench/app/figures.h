// The figures of one measured run, passed from the child that ran the window to the parent.
#pragma once

#include <cstdint>
#include <string>

struct RunFigures {
    double seconds = 0;          // the measured span
    double readSeconds = 0;      // a flood's: from the port's read of its first chunk to the last's
    double cpuSeconds = 0;       // of the window's process over that span, all threads
    double windowCpuSeconds = 0; // of the window's thread alone
    std::uint64_t bytes = 0;
    double peakMb = 0;  // the process's peak resident memory when the span ended
    double startMb = 0; // resident when the port was opened
    double p99Ms = 0;   // posted-event delays over the span
    double maxMs = 0;
    std::uint64_t samples = 0;
    bool complete = false; // every byte asked for arrived
    int errors = 0;        // error boxes the window raised
    std::string firstError;
    std::string loss;   // empty: nothing lost
    std::string paints; // paint events per widget and second over the span
};

[[nodiscard]] std::string ToText(const RunFigures &figures);
[[nodiscard]] RunFigures FromText(const std::string &text);

// One line of the report: the figure beside its target, PASS or MISS.
void PrintFigure(const std::string &name, const std::string &value, const std::string &target,
                 bool pass);
void PrintFigure(const std::string &name, const std::string &value);

[[nodiscard]] std::string Fixed(double value, int decimals);
