// The message an open fails with, or "opened", so a table of cases reads as one comparison.
#pragma once

#include "comm.h"

#include <string>

inline std::string openFailure(TComm &port) {
    try {
        port.OpenPort();
    } catch (const ECommsError &e) {
        return e.what();
    }
    return "opened";
}
