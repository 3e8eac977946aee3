// The line by hand on Windows: the DCB each setting gives, what reaches the pty behind the COM
// port, refusals, and the modem lines Wine cannot show on a pty.
#include "bytes.h"
#include "port/comm.h"
#include "port/linesettings_win32.h"
#include "pty.h"
#include "receiver.h"

#include <gtest/gtest.h>

namespace {

// Turns the outcome into text so that a test can compare a whole refusal at once: the message of
// the ECommsError, or "taken" when nothing was thrown. An exception of another type passes through
// and fails the test.
std::string lineRefusal(TComm &port, const LineSettings &line) {
    try {
        port.setLineSettings(line);
    } catch (const ECommsError &e) {
        return e.what();
    }
    return "taken";
}

// Writes what the pty reports in the same short form as DescribeLine, so that the two compare as
// strings: speed 57600, 8 data bits, parity 'N', 2 stop bits and rtsCts give "57600 8N2 RTS/CTS".
std::string seen(const PseudoTerminal::LineSettings &line) {
    return std::to_string(line.speed) + ' ' + std::to_string(line.dataBits) + line.parity +
           std::to_string(line.stopBits) + (line.rtsCts ? " RTS/CTS" : "") +
           (line.xonXoff ? " XON/XOFF" : "");
}

} // namespace

// Checks FillDcb alone, with no port or pty involved, so speeds and framings that a pty would
// refuse can be covered too. Each row holds the settings, the wanted state of DTR and RTS, and the
// DCB fields they must give.
TEST(LineTest, EachSettingGivesItsDcbFields) {
    struct Case {
        LineSettings line;
        // The wanted line states. RTS/CTS flow control overrides the one for RTS: the 250000 row
        // asks for rts false and still expects RTS_CONTROL_HANDSHAKE, because the driver then
        // works that line itself. Without it, true gives ENABLE and false gives DISABLE.
        bool dtr, rts;
        BYTE byteSize, parity, stopBits;
        DWORD fParity, fOutxCtsFlow, fRtsControl, fDtrControl, fOutX, fInX;
    };
    // A row such as {9600} leaves the other settings at their defaults, which are eight bits, no
    // parity, one stop bit and no flow control. fParity is 1 in just those rows that have a
    // parity, and fOutX and fInX go on and off together.
    const Case cases[] = {
        {{9600},
         true,
         true,
         8,
         NOPARITY,
         ONESTOPBIT,
         0,
         0,
         RTS_CONTROL_ENABLE,
         DTR_CONTROL_ENABLE,
         0,
         0},
        {{74880, 7, Parity::Even, StopBits::Two},
         false,
         true,
         7,
         EVENPARITY,
         TWOSTOPBITS,
         1,
         0,
         RTS_CONTROL_ENABLE,
         DTR_CONTROL_DISABLE,
         0,
         0},
        {{250000, 5, Parity::Mark, StopBits::One, FlowControl::RtsCts},
         true,
         false,
         5,
         MARKPARITY,
         ONESTOPBIT,
         1,
         1,
         RTS_CONTROL_HANDSHAKE,
         DTR_CONTROL_ENABLE,
         0,
         0},
        {{2000000, 6, Parity::Space, StopBits::One, FlowControl::XonXoff},
         true,
         false,
         6,
         SPACEPARITY,
         ONESTOPBIT,
         1,
         0,
         RTS_CONTROL_DISABLE,
         DTR_CONTROL_ENABLE,
         1,
         1},
        {{300, 8, Parity::Odd},
         false,
         false,
         8,
         ODDPARITY,
         ONESTOPBIT,
         1,
         0,
         RTS_CONTROL_DISABLE,
         DTR_CONTROL_DISABLE,
         0,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(DescribeLine(c.line));
        // Starts zeroed, so DCBlength and the other non-zero fields can be right only if FillDcb
        // sets them itself.
        DCB dcb{};
        FillDcb(dcb, c.line, c.dtr, c.rts);
        EXPECT_EQ(dcb.DCBlength, sizeof dcb);
        EXPECT_EQ(dcb.BaudRate, c.line.baud);
        EXPECT_EQ(dcb.ByteSize, c.byteSize);
        EXPECT_EQ(dcb.Parity, c.parity);
        EXPECT_EQ(dcb.StopBits, c.stopBits);
        EXPECT_EQ(dcb.fParity, c.fParity);
        EXPECT_EQ(dcb.fOutxCtsFlow, c.fOutxCtsFlow);
        EXPECT_EQ(dcb.fRtsControl, c.fRtsControl);
        EXPECT_EQ(dcb.fDtrControl, c.fDtrControl);
        EXPECT_EQ(dcb.fOutX, c.fOutX);
        EXPECT_EQ(dcb.fInX, c.fInX);
        // What never changes: binary, nothing replaced, line errors never stop reception.
        EXPECT_EQ(dcb.fBinary, 1u);
        EXPECT_EQ(dcb.fOutxDsrFlow, 0u);
        EXPECT_EQ(dcb.fNull, 0u);
        EXPECT_EQ(dcb.fErrorChar, 0u);
        EXPECT_EQ(dcb.fAbortOnError, 0u);
        EXPECT_EQ(dcb.XonChar, 0x11);
        EXPECT_EQ(dcb.XoffChar, 0x13);
    }
}

TEST(LineTest, FramingAndFlowReachTheLineAndARefusalLeavesItAsItWas) {
    PseudoTerminal pty;
    TComm port;
    Receiver receiver(port);
    port.setCommName(pty.slavePath());
    port.OpenPort();
    // The order matters: {115200} comes last because the refusals further down expect the line to
    // stay at 115200 8N1. It also shows that the flow control of the rows before it is switched
    // off again.
    const LineSettings taken[] = {
        {57600, 8, Parity::None, StopBits::Two, FlowControl::RtsCts},
        {19200, 8, Parity::None, StopBits::One, FlowControl::XonXoff},
        {115200},
    };
    for (const LineSettings &line : taken) {
        SCOPED_TRACE(DescribeLine(line));
        EXPECT_EQ(lineRefusal(port, line), "taken");
        EXPECT_EQ(seen(pty.lineSettings()), DescribeLine(line));
    }
    // Bytes must still arrive after three changes of the line while the port was open.
    const Bytes sent = pattern(200);
    pty.send(sent);
    ASSERT_TRUE(receiver.waitForBytes(sent.size()));

    // A pty holds eight bits without parity, and Wine runs a pty only at the speeds termios
    // names: whatever the driver does not hold is refused and the line stays as it was.
    for (const LineSettings &line : {LineSettings{9600, 7, Parity::Even}, LineSettings{74880}}) {
        SCOPED_TRACE(DescribeLine(line));
        const std::string answer = lineRefusal(port, line);
        // Which settings are held is up to the driver, so both answers are allowed. An accepted
        // setting must then really show on the pty, which catches a driver that says yes and keeps
        // something else.
        if (answer == "taken") {
            EXPECT_EQ(seen(pty.lineSettings()), DescribeLine(line));
            continue;
        }
        EXPECT_EQ(answer, "The device on " + pty.slavePath() + " refused the line settings " +
                              DescribeLine(line) + "; the line stays at 115200 8N1");
        EXPECT_EQ(seen(pty.lineSettings()), "115200 8N1");
        // The port's stored settings must go back as well, or the next open would ask for the
        // refused ones.
        EXPECT_EQ(port.lineSettings(), LineSettings{115200});
    }
    port.ClosePort();
}

TEST(LineTest, ModemLinesAndBreakReachTheDevice) {
    PseudoTerminal pty;
    TComm port;
    port.setCommName(pty.slavePath());
    port.OpenPort();
    bool dtr = false, rts = false;
    std::string reason;
    // When the pty can show modem lines, dtr and rts hold their state; otherwise reason says why
    // not. The port's own calls must then report failure too.
    if (!pty.modemLines(dtr, rts, reason)) {
        // The calls still say so instead of pretending.
        EXPECT_FALSE(port.setModemLine(ModemLine::Dtr, false));
        EXPECT_FALSE(port.modemInputs());
        // GTEST_SKIP returns from the test, so the port is closed before it.
        port.ClosePort();
        GTEST_SKIP() << "a pseudo-terminal has no modem lines to show DTR, RTS or the inputs ("
                     << reason << ")";
    }
    // Only DTR is lowered. RTS has to stay raised as the open left it, which shows that the two
    // lines are set independently.
    EXPECT_TRUE(port.setModemLine(ModemLine::Dtr, false));
    ASSERT_TRUE(pty.modemLines(dtr, rts, reason));
    EXPECT_FALSE(dtr);
    EXPECT_TRUE(rts);
    // Only the return values are checked, as the break is not read back from the pty. It is ended
    // again before the close.
    EXPECT_TRUE(port.setBreak(true));
    EXPECT_TRUE(port.setBreak(false));
    port.ClosePort();
}
