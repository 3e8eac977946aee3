// The message an open fails with, or "opened", so a table of cases reads as one comparison;
// and what it says beyond the message, the device and the system's reason.
#pragma once

#include "port/comm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct OpenFailure {
    std::string name;
    std::string message;
    std::string cause;        // the whole "device: reason", or how it begins
    bool causeIsWhole = true; // false: the system's own words follow
};

// Each name fails with its message and cause and leaves the port closed; the next open, on
// `working`, succeeds: nothing of the failed attempt lingers.
inline void expectFailuresLeaveThePortReusable(const std::vector<OpenFailure> &cases,
                                               const std::string &working) {
    for (const OpenFailure &c : cases) {
        SCOPED_TRACE(c.name);
        TComm port;
        port.setCommName(c.name);
        EXPECT_EQ(openFailure(port), c.message);
        EXPECT_FALSE(port.isOpen());
        const std::string cause = openFailureCause(port);
        if (c.causeIsWhole) {
            EXPECT_EQ(cause, c.cause);
        } else {
            EXPECT_EQ(cause.substr(0, c.cause.size()), c.cause);
            EXPECT_NE(cause.back(), ' ') << cause; // a reason follows the device
        }
        port.setCommName(working);
        EXPECT_EQ(openFailure(port), "opened");
    }
}
