// The message an open fails with, or "opened", so a table of cases reads as one comparison;
// and what it says beyond the message, the device and the system's reason.
#pragma once

#include "port/comm.h"

#include <string>

inline std::string openFailure(TComm &port) {
    try {
        port.OpenPort();
    } catch (const ECommsError &e) {
        return e.what();
    }
    return "opened";
}

// "device: reason", or "opened".
inline std::string openFailureCause(TComm &port) {
    try {
        port.OpenPort();
    } catch (const ECommsError &e) {
        return e.device() + ": " + e.reason();
    }
    return "opened";
}
