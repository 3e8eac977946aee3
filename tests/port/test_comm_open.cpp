// Opening and closing on every platform: a second open, and an object destroyed while open.
#include "bytes.h"
#include "openfailure.h"
#include "port/comm.h"
#include "pty.h"
#include "receiver.h"

#include <gtest/gtest.h>

TEST(OpenTest, OpenTwiceIsRefusedAndTheOpenPortCarriesOn) {
    PseudoTerminal pty, other;
    TComm port;
    Receiver receiver(port);
    port.setCommName(pty.slavePath());
    port.OpenPort();
    port.setCommName(other.slavePath()); // only stored until the next open
    EXPECT_EQ(openFailure(port), "This serial port already opened");
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.CommName(), other.slavePath());

    const Bytes sent = pattern(12);
    pty.send(sent);
    ASSERT_TRUE(receiver.waitForBytes(sent.size()));
    EXPECT_EQ(receiver.bytes(), sent);
    port.ClosePort();
}

TEST(OpenTest, DestroyingAnOpenPortStopsBothThreads) {
    PseudoTerminal pty;
    const Bytes block = pattern(65535);
    {
        TComm port;
        port.setCommName(pty.slavePath());
        port.OpenPort();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(
                port.WritePortData(bytesOf(block), static_cast<std::uint16_t>(block.size())));
        pty.send(pattern(100)); // a chunk in the making
    }
    // The device is free again, so nothing of the object is left running or holding it.
    TComm again;
    again.setCommName(pty.slavePath());
    EXPECT_EQ(openFailure(again), "opened");
}
