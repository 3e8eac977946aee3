// The unchanged program on a first start: COM1 at 9600 8N1, received bytes in the pane, Tx, Close.
#include "realprogram.h"

#include <chrono>
#include <termios.h>
#include <thread>

namespace {

struct LineFlag {
    const char *name;
    tcflag_t termios::*field;
    tcflag_t bits;
    bool set;
};

// Raw 8N1 without flow control, as a tracker's line needs: every byte through unchanged.
constexpr LineFlag kLineFlags[] = {
    {"CS8", &termios::c_cflag, CSIZE, true}, // checked for equality below
    {"PARENB", &termios::c_cflag, PARENB, false},   {"CSTOPB", &termios::c_cflag, CSTOPB, false},
    {"CRTSCTS", &termios::c_cflag, CRTSCTS, false}, {"CREAD", &termios::c_cflag, CREAD, true},
    {"CLOCAL", &termios::c_cflag, CLOCAL, true},    {"ICANON", &termios::c_lflag, ICANON, false},
    {"ECHO", &termios::c_lflag, ECHO, false},       {"ISIG", &termios::c_lflag, ISIG, false},
    {"IEXTEN", &termios::c_lflag, IEXTEN, false},   {"OPOST", &termios::c_oflag, OPOST, false},
    {"ICRNL", &termios::c_iflag, ICRNL, false},     {"INLCR", &termios::c_iflag, INLCR, false},
    {"IGNCR", &termios::c_iflag, IGNCR, false},     {"ISTRIP", &termios::c_iflag, ISTRIP, false},
    {"IXON", &termios::c_iflag, IXON, false},       {"IXOFF", &termios::c_iflag, IXOFF, false},
};

} // namespace

TEST_F(RealProgramTest, FirstStartOpensCom1At9600RawEightNoneOne) {
    EXPECT_EQ(m_width, 749);
    EXPECT_EQ(m_height, 421);
    EXPECT_EQ(m_pty.lineSpeed(), 9600u);
    const termios line = m_pty.lineSettings();
    for (const LineFlag &flag : kLineFlags) {
        const tcflag_t bits = line.*flag.field & flag.bits;
        if (flag.bits == CSIZE)
            EXPECT_EQ(bits, static_cast<tcflag_t>(CS8)) << flag.name;
        else
            EXPECT_EQ(bits != 0, flag.set) << flag.name;
    }
}

TEST_F(RealProgramTest, TheWindowCarriesTheMenuEntrysClassAndTheIconInEverySize) {
    const ToolResult props =
        x11({"xprop", "-len", "4000000", "-id", m_window, "WM_CLASS", "_NET_WM_ICON"});
    ASSERT_EQ(props.status, 0) << "xprop " << describeStatus(props.status);
    // StartupWMClass in the desktop entry, so that the menu's entry and the window meet.
    EXPECT_NE(props.output.find("WM_CLASS(STRING) = \"kestrum\", \"Kestrum\""), std::string::npos)
        << props.output.substr(0, 200);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string icon = "Icon (" + std::to_string(size) + " x " + std::to_string(size);
        EXPECT_NE(props.output.find(icon), std::string::npos) << icon << ")";
    }
}

TEST_F(RealProgramTest, ReceivedChunksShowInTheReceivePaneRenderedAsPlainText) {
    // Two chunks, apart by more than the port's 30 ms gap; unprintable bytes show as spaces
    // and the lone LF becomes a CR LF line break.
    m_pty.send("$GPRMC,A\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_pty.send(std::string("\x00\x7F\xB5OK", 5));
    EXPECT_EQ(waitForReceivePane("$GPRMC,A\r\n   OK"), "$GPRMC,A\r\n   OK") << programLog();
}

TEST_F(RealProgramTest, TxSendsExactlyWhatWasTypedIntoTheTransmitPane) {
    click(transmitPane());
    type("AT+GPS=1,2");
    click(txButton());
    EXPECT_EQ(m_pty.receive(10, 5000), "AT+GPS=1,2");
    click(txButton());
    EXPECT_EQ(m_pty.receive(10, 5000), "AT+GPS=1,2") << "a second Tx sends the pane again";
    EXPECT_EQ(m_pty.receive(1, 300), "") << "nothing but the pane was sent";
}

TEST_F(RealProgramTest, CloseStoresPortAndSpeedPrivatelyAndDisablesTx) {
    click(transmitPane());
    type("x");
    click(openCloseButton());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string settings = settingsFile();
    while (settings.find("BPS=") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        settings = settingsFile();
    }
    EXPECT_NE(settings.find("COM=0\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("BPS=0\n"), std::string::npos) << settings;

    click(txButton());
    EXPECT_EQ(m_pty.receive(1, 500), "") << "Tx sent while the port was closed";
}
