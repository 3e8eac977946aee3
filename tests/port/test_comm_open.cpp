// Opening and closing on every platform: a second open, the line speed while open and closed,
// and an object destroyed while open.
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

TEST(OpenTest, SpeedChangesApplyAtOnceWhileOpenAndAreOnlyStoredWhileClosed) {
    PseudoTerminal pty;
    TComm port;
    Receiver receiver(port);
    port.setCommName(pty.slavePath());
    port.OpenPort();
    EXPECT_EQ(pty.lineSpeed(), 9600u);

    // A block still queued (nobody reads the master yet) must survive the change.
    const Bytes queued = pattern(65535);
    ASSERT_TRUE(port.WritePortData(bytesOf(queued), static_cast<std::uint16_t>(queued.size())));
    port.setBaudRate(38400);
    EXPECT_EQ(pty.lineSpeed(), 38400u);
    EXPECT_EQ(pty.receive(queued.size()), queued);
    const Bytes sent = pattern(9);
    pty.send(sent);
    ASSERT_TRUE(receiver.waitForBytes(sent.size()));

    // The same value does nothing: a change behind the port's back stays.
    pty.setLineSpeed(1200);
    port.setBaudRate(38400);
    EXPECT_EQ(pty.lineSpeed(), 1200u);

    // A speed the line cannot take is refused without a word; the line keeps its speed.
    port.setBaudRate(0);
    EXPECT_EQ(port.BaudRate(), 0u);
    EXPECT_EQ(pty.lineSpeed(), 1200u);
    EXPECT_TRUE(port.isOpen());
#ifndef _WIN32
    // Any other speed goes to the driver unchanged, one without a constant too.
    port.setBaudRate(12345);
    EXPECT_EQ(pty.lineSpeed(), 12345u);
#endif

    const unsigned beforeClose = pty.lineSpeed();
    port.ClosePort();
    port.setBaudRate(115200);
    EXPECT_EQ(pty.lineSpeed(), beforeClose);
    port.OpenPort();
    EXPECT_EQ(pty.lineSpeed(), 115200u);
#ifdef _WIN32
    // Whether an odd speed is taken is the driver's matter (Wine falls back to 38400 on a
    // pty); either way nothing is reported and the port stays open.
    port.setBaudRate(12345);
    EXPECT_EQ(port.BaudRate(), 12345u);
    EXPECT_TRUE(port.isOpen());
#endif
    port.ClosePort();
}
