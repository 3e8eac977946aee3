// Figures as key=value lines between the processes, and the report's lines.
#include "figures.h"

#include <cstdio>
#include <iomanip>
#include <sstream>

// A run's figures are written as one key=value line each and read back by key, so the order of the
// lines does not matter. Seventeen significant digits bring a double back to the same value. The
// strings go out unescaped and therefore have to stay on one line. The print functions lay the
// report out in columns.
std::string ToText(const RunFigures &f) {
    std::ostringstream out;
    out << std::setprecision(17) << "seconds=" << f.seconds << "\nread_seconds=" << f.readSeconds
        << "\ncpu=" << f.cpuSeconds << "\nwindow_cpu=" << f.windowCpuSeconds
        << "\nbytes=" << f.bytes << "\npeak=" << f.peakMb << "\nstart=" << f.startMb
        << "\np99=" << f.p99Ms << "\nmax=" << f.maxMs << "\nsamples=" << f.samples
        << "\ncomplete=" << f.complete << "\nerrors=" << f.errors
        << "\nfirst_error=" << f.firstError << "\nloss=" << f.loss << "\npaints=" << f.paints
        << "\n";
    return out.str();
}

RunFigures FromText(const std::string &text) {
    RunFigures f;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Split at the first '=', so a text may hold more of them: first_error=a=b yields a=b.
        const auto eq = line.find('=');
        // Such a line is passed over, as is an unknown key further down; a key that does not come
        // leaves its field at the default.
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        // Numbers are extracted from this stream; the texts take the rest of the line instead,
        // since >> would stop at the first space.
        std::istringstream value(line.substr(eq + 1));
        if (key == "seconds")
            value >> f.seconds;
        else if (key == "read_seconds")
            value >> f.readSeconds;
        else if (key == "cpu")
            value >> f.cpuSeconds;
        else if (key == "window_cpu")
            value >> f.windowCpuSeconds;
        else if (key == "bytes")
            value >> f.bytes;
        else if (key == "peak")
            value >> f.peakMb;
        else if (key == "start")
            value >> f.startMb;
        else if (key == "p99")
            value >> f.p99Ms;
        else if (key == "max")
            value >> f.maxMs;
        else if (key == "samples")
            value >> f.samples;
        else if (key == "complete")
            value >> f.complete;
        else if (key == "errors")
            value >> f.errors;
        else if (key == "first_error")
            f.firstError = line.substr(eq + 1);
        else if (key == "loss")
            f.loss = line.substr(eq + 1);
        else if (key == "paints")
            f.paints = line.substr(eq + 1);
    }
    return f;
}

void PrintFigure(const std::string &name, const std::string &value, const std::string &target,
                 bool pass) {
    // The widths pad but do not cut: a longer value pushes the columns after it to the right.
    std::printf("  %-22s %-28s %-34s %s\n", name.c_str(), value.c_str(), target.c_str(),
                pass ? "PASS" : "MISS");
}

void PrintFigure(const std::string &name, const std::string &value) {
    std::printf("  %-22s %s\n", name.c_str(), value.c_str());
}

std::string Fixed(double value, int decimals) {
    std::ostringstream out;
    // With std::fixed the precision counts decimals, not significant digits: 12.345 with 1 gives
    // 12.3.
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}
