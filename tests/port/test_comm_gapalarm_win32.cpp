// The gap alarm on Windows: a waitable timer, which may ring before its time by the steady clock.
#include "bytes.h"
#include "port/comm.h"
#include "pty.h"
#include "receiver.h"

#include <gtest/gtest.h>
#include <thread>
#include <windows.h>

using namespace std::chrono_literals;

TEST(GapAlarmTest, ARingBeforeTheGapHasPassedLeavesARingToEndTheChunk) {
    PseudoTerminal pty;
    TComm port;
    Receiver receiver{port};
    const std::optional<std::intptr_t> alarm = receiver.watchGapEnds(0ms);
    ASSERT_TRUE(alarm);
    port.setCommName(pty.slavePath());
    port.OpenPort();

    const Bytes sent = pattern(10);
    pty.send(sent);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (port.ReceivedBytes() < sent.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(port.ReceivedBytes(), sent.size());
    std::this_thread::sleep_for(2ms); // the reader arms the alarm just after it counts
    // Ring now, well within the gap, as a timer counting from a stale clock tick may. The
    // drain it brings finds the chunk still in the making; only the port's own time ends it.
    LARGE_INTEGER now{};
    now.QuadPart = -1;
    ASSERT_TRUE(
        SetWaitableTimer(reinterpret_cast<HANDLE>(*alarm), &now, 0, nullptr, nullptr, FALSE));

    ASSERT_TRUE(receiver.waitForBytes(sent.size()));
    EXPECT_EQ(receiver.chunks, std::vector<Bytes>{sent});
    EXPECT_EQ(receiver.notices(), 0);
    port.ClosePort();
}
