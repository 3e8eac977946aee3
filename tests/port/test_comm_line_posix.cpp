// The line by hand on POSIX: framing and any speed read back on the pty's other side, refusals,
// the modem lines and the break through the shim.
#include "bytes.h"
#include "modemshim.h"
#include "port/comm.h"
#include "pty.h"
#include "receiver.h"
#include "termios2.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

namespace {

// The line in the short form: speed, stop bits and flow control as the other side of the pty
// sees them, data bits and parity as the shim's UART holds them (a pty keeps neither).
std::string lineSeen(const PseudoTerminal &pty, const ModemShim &shim) {
    const termios tio = pty.lineSettings();
    const LineWord word = ReadLineWord(pty.master());
    const unsigned framing = shim.framing();
    const unsigned size = framing & CSIZE;
    const int bits = size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8;
    char parity = 'N';
    if (framing & PARENB) {
        const bool odd = (framing & PARODD) != 0;
        parity = (framing & CMSPAR) ? (odd ? 'M' : 'S') : (odd ? 'O' : 'E');
    }
    std::string text = std::to_string(word.speed) + ' ' + std::to_string(bits) + parity +
                       ((tio.c_cflag & CSTOPB) ? '2' : '1');
    if (tio.c_cflag & CRTSCTS)
        text += " RTS/CTS";
    if ((tio.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF))
        text += " XON/XOFF";
    return text;
}

std::string lineRefusal(TComm &port, const LineSettings &line) {
    try {
        port.setLineSettings(line);
    } catch (const ECommsError &e) {
        return e.what();
    }
    return "taken";
}

} // namespace

TEST(LineTest, EachFramingAndSpeedReachesTheLineAtOnceAndIsKeptForTheNextOpen) {
    const LineSettings cases[] = {
        {74880, 8, Parity::None, StopBits::One, FlowControl::None},
        {250000, 7, Parity::Even, StopBits::Two, FlowControl::None},
        {2000000, 6, Parity::Odd, StopBits::One, FlowControl::RtsCts},
        {921600, 5, Parity::Mark, StopBits::Two, FlowControl::XonXoff},
        {115200, 8, Parity::Space, StopBits::One, FlowControl::None},
        {300, 7, Parity::None, StopBits::One, FlowControl::RtsCts},
    };
    PseudoTerminal pty;
    ModemShim shim(pty.slavePath());
    TComm port;
    Receiver receiver(port);
    port.setCommName(pty.slavePath());
    port.OpenPort();
    for (const LineSettings &line : cases) {
        SCOPED_TRACE(DescribeLine(line));
        port.setLineSettings(line);
        EXPECT_EQ(lineSeen(pty, shim), DescribeLine(line));
        EXPECT_EQ(port.BaudRate(), line.baud);
        EXPECT_EQ(port.lineSettings(), line);
    }
    // The line still carries bytes, raw, after all that.
    const Bytes sent = pattern(300);
    pty.send(sent);
    ASSERT_TRUE(receiver.waitForBytes(sent.size()));
    EXPECT_EQ(receiver.bytes(), sent);

    // While closed only stored; the open sets the whole block.
    port.ClosePort();
    port.setLineSettings(cases[1]);
    EXPECT_EQ(lineSeen(pty, shim), DescribeLine(cases[5]));
    port.OpenPort();
    EXPECT_EQ(lineSeen(pty, shim), DescribeLine(cases[1]));
    // The speed list's route changes only the speed and keeps the framing.
    port.setBaudRate(9600);
    EXPECT_EQ(lineSeen(pty, shim), "9600 7E2");
    port.ClosePort();
}

TEST(LineTest, ARefusedBlockSaysSoAndLeavesTheLineAsItWas) {
    PseudoTerminal pty;
    ModemShim shim(pty.slavePath());
    shim.keepSpeedInsteadOf(250000);
    TComm port;
    port.setCommName(pty.slavePath());
    const LineSettings start{57600, 7, Parity::Odd, StopBits::One, FlowControl::None};
    port.setLineSettings(start);
    port.OpenPort();

    // A driver that quietly kept its old speed: the framing asked with it must not stay either.
    const LineSettings unrunnable{250000, 8, Parity::None, StopBits::Two, FlowControl::RtsCts};
    EXPECT_EQ(lineRefusal(port, unrunnable),
              "The device on " + pty.slavePath() +
                  " refused the line settings 250000 8N2 RTS/CTS; the line stays at 57600 7O1");
    EXPECT_EQ(lineSeen(pty, shim), "57600 7O1");
    EXPECT_EQ(port.lineSettings(), start);

    // A speed of 0 is no speed: the device's refusal, said.
    EXPECT_EQ(lineRefusal(port, {0}), "The device on " + pty.slavePath() +
                                          " refused the line settings 0 8N1; the line stays at "
                                          "57600 7O1");
    EXPECT_EQ(lineSeen(pty, shim), "57600 7O1");
    // Data bits no line has are refused before the device hears of them, open or closed.
    for (const LineSettings &bad : {LineSettings{9600, 4}, LineSettings{9600, 9}}) {
        SCOPED_TRACE(DescribeLine(bad));
        EXPECT_EQ(lineRefusal(port, bad),
                  "The line settings " + DescribeLine(bad) + " are not valid");
        EXPECT_EQ(port.lineSettings(), start);
        port.ClosePort();
        EXPECT_NE(lineRefusal(port, bad), "taken");
        port.OpenPort();
    }
    EXPECT_EQ(lineSeen(pty, shim), "57600 7O1");

    // The specified speed route stays silent about the same refusal.
    port.setBaudRate(250000);
    EXPECT_EQ(lineSeen(pty, shim), "57600 7O1");
    EXPECT_TRUE(port.isOpen());
    port.ClosePort();
}

TEST(LineTest, DtrRtsAndBreakReachTheDeviceAndTheInputLinesAreRead) {
    PseudoTerminal pty;
    ModemShim shim(pty.slavePath());
    TComm port;
    port.setCommName(pty.slavePath());
    EXPECT_FALSE(port.setModemLine(ModemLine::Dtr, true)) << "closed: nothing to set";
    EXPECT_FALSE(port.setBreak(true));
    EXPECT_FALSE(port.modemInputs());
    port.OpenPort();
    // Both raised on open, as always.
    EXPECT_TRUE(shim.dtr());
    EXPECT_TRUE(shim.rts());

    EXPECT_TRUE(port.setModemLine(ModemLine::Dtr, false));
    EXPECT_FALSE(shim.dtr());
    EXPECT_TRUE(shim.rts());
    EXPECT_TRUE(port.setModemLine(ModemLine::Rts, false));
    EXPECT_FALSE(shim.rts());
    EXPECT_FALSE(port.modemLine(ModemLine::Dtr));

    // A lowered line stays lowered through Close and Open.
    port.ClosePort();
    port.OpenPort();
    EXPECT_FALSE(shim.dtr());
    EXPECT_FALSE(shim.rts());
    EXPECT_TRUE(port.setModemLine(ModemLine::Dtr, true));
    EXPECT_TRUE(shim.dtr());

    EXPECT_TRUE(port.setBreak(true));
    EXPECT_TRUE(shim.inBreak());
    EXPECT_TRUE(port.setBreak(false));
    EXPECT_FALSE(shim.inBreak());
    // A break still held at Close is ended before the device is let go.
    EXPECT_TRUE(port.setBreak(true));

    struct Case {
        int bits;
        ModemInputs seen;
    };
    const Case inputs[] = {
        {0, {}},
        {TIOCM_CTS, {true, false, false, false}},
        {TIOCM_DSR | TIOCM_CAR, {false, true, true, false}},
        {TIOCM_RNG | TIOCM_CTS, {true, false, false, true}},
    };
    for (const Case &c : inputs) {
        shim.setInputs(c.bits);
        const auto seen = port.modemInputs();
        ASSERT_TRUE(seen);
        EXPECT_EQ(*seen, c.seen) << c.bits;
    }
    port.ClosePort();
    EXPECT_FALSE(shim.inBreak());
    EXPECT_FALSE(port.modemInputs());
}

TEST(LineTest, APseudoTerminalRefusesParityAndHasNoModemLines) {
    PseudoTerminal pty;
    TComm port;
    port.setCommName(pty.slavePath());
    port.OpenPort();
    // Linux holds a pty at eight bits without parity: the device really did not take 7E1.
    EXPECT_NE(lineRefusal(port, {9600, 7, Parity::Even}), "taken");
    EXPECT_EQ(port.lineSettings(), LineSettings{});
    EXPECT_EQ(lineRefusal(port, {74880, 8, Parity::None, StopBits::Two}), "taken");
    EXPECT_FALSE(port.setModemLine(ModemLine::Rts, false));
    EXPECT_FALSE(port.modemLine(ModemLine::Rts)) << "the choice is kept for a device that has it";
    EXPECT_FALSE(port.modemInputs());
    port.ClosePort();
}
