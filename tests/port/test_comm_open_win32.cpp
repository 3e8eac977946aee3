// Opening on Windows: the failure messages in their order, exclusivity, COM10 and above, and the
// line settings the DCB gives the pty behind the COM port.
#include "bytes.h"
#include "openfailure.h"
#include "port/comm.h"
#include "port/openreason.h"
#include "port/portlist.h"
#include "pty.h"
#include "receiver.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The Wine test runner maps this one onto a path that never exists.
const std::string kPortOnNothing = "COM9";

// Whether the system itself keeps a second opener off a serial device, as Windows does.
bool systemRefusesSecondOpen(const std::string &port) {
    // The "\\.\" prefix is needed for COM10 and above. Widening char by char is right only for
    // ASCII names, which port names such as COM12 are.
    const std::wstring device = L"\\\\.\\" + std::wstring(port.begin(), port.end());
    // Share mode 0 asks for the device alone. The answer means something only while another handle
    // is open, so the caller opens its port first.
    HANDLE second = CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (second == INVALID_HANDLE_VALUE)
        return true;
    // The probe's handle must be closed, or it would itself hold the device during the rest of the
    // test.
    CloseHandle(second);
    return false;
}

} // namespace

// The causes begin with the full device path and not with the name that was set; only the empty
// name has no path to show.
TEST(OpenTest, FailuresLeaveThePortClosedAndReusable) {
    PseudoTerminal pty;
    expectFailuresLeaveThePortReusable(
        {
            {"", "Error opening serial port", ": No port is selected", false},
            {"KESTRUM-NO-SUCH-PORT", "Error opening serial port",
             "\\\\.\\KESTRUM-NO-SUCH-PORT: ", false}, // the system's own text follows
            {kPortOnNothing, "File handle is not a comm handle ",
             "\\\\.\\COM9: Not a serial device", false},
        },
        pty.slavePath());
}

TEST(OpenTest, TheReasonIsTheSystemsTextAndNamesAnotherProgramForAPortInUse) {
    for (const int error : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}) {
        const std::string reason = OpenFailureReason(error);
        SCOPED_TRACE(reason);
        ASSERT_FALSE(reason.empty());
        // The system's message texts end in a line break, which has to be cut off before the
        // reason can stand inside a longer message.
        EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos); // one line
        // Access denied counts as in use as well as a sharing violation, because Windows reports a
        // COM port that is already open with that error.
        const bool inUse = error != ERROR_FILE_NOT_FOUND;
        EXPECT_EQ(reason.find("(held by another program)") != std::string::npos, inUse);
    }
}

TEST(OpenTest, PortHeldByAnotherProgramIsRefused) {
    PseudoTerminal pty;
    TComm first, second;
    first.setCommName(pty.slavePath());
    second.setCommName(pty.slavePath());
    first.OpenPort();
    // Asked while the first port is open. When the test is skipped here, the destructor of that
    // port closes it.
    if (!systemRefusesSecondOpen(pty.slavePath()))
        GTEST_SKIP() << "this system lets a second handle onto an open serial device (Wine "
                        "does; Windows refuses it), so exclusivity cannot be checked here";
    EXPECT_EQ(openFailure(second), "Error opening serial port");
    first.ClosePort();
    // The same object opens once the first has let go, so its earlier refusal left nothing behind.
    EXPECT_EQ(openFailure(second), "opened");
}

// Plain names reach only COM1 to COM9 on Windows. COM12 therefore works only if the port opens the
// prefixed path, which is checked first by itself and then through traffic both ways.
TEST(OpenTest, PortsTenAndAboveOpenAndCarryBytesBothWays) {
    EXPECT_EQ(DeviceForPortName("COM12"), "\\\\.\\COM12");
    PseudoTerminal pty("COM12");
    TComm port;
    Receiver receiver(port);
    port.setCommName("COM12");
    port.OpenPort();
    // The two blocks differ in length and content, so bytes of one direction cannot pass for those
    // of the other.
    const Bytes in = pattern(40, 1), out = pattern(30, 2);
    pty.send(in);
    ASSERT_TRUE(receiver.waitForBytes(in.size()));
    EXPECT_EQ(receiver.bytes(), in);
    ASSERT_TRUE(port.WritePortData(bytesOf(out), static_cast<std::uint16_t>(out.size())));
    EXPECT_EQ(pty.receive(out.size()), out);
    port.ClosePort();
}

TEST(OpenTest, OpenSetsRaw8N1WithoutFlowControlAtTheStoredSpeed) {
    PseudoTerminal pty;
    // Changes the line before the port opens, so that the raw 8N1 found below is the work of
    // OpenPort. No speed is set here, so 9600 is the port's default.
    pty.cookLine();
    TComm port;
    port.setCommName(pty.slavePath());
    port.OpenPort();
    const PseudoTerminal::LineSettings line = pty.lineSettings();
    EXPECT_EQ(line.speed, 9600u);
    EXPECT_EQ(line.dataBits, 8);
    EXPECT_EQ(line.parity, 'N');
    EXPECT_EQ(line.stopBits, 1);
    EXPECT_FALSE(line.rtsCts);
    EXPECT_FALSE(line.xonXoff);
    EXPECT_TRUE(line.raw);
    port.ClosePort();
}

TEST(OpenTest, DtrAndRtsAreRaisedWhileOpen) {
    PseudoTerminal pty;
    TComm port;
    port.setCommName(pty.slavePath());
    port.OpenPort();
    bool dtr = false, rts = false;
    std::string reason;
    // Where the pty cannot show the lines, the port is closed first, as GTEST_SKIP leaves the test
    // at once.
    if (!pty.modemLines(dtr, rts, reason)) {
        port.ClosePort();
        GTEST_SKIP() << "a pseudo-terminal has no modem lines to show DTR and RTS (" << reason
                     << ")";
    }
    // Nothing here calls setModemLine, so both lines can only have been raised by the open.
    EXPECT_TRUE(dtr);
    EXPECT_TRUE(rts);
    port.ClosePort();
}
