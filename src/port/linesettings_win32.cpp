// The DCB side of the line: the one block of line settings a Windows driver takes.
#include "port/linesettings_win32.h"

// Overwrites the framing, speed and flow control of a DCB the caller has read from the driver, and
// compares that block with what the driver reports once it is set. Fields not assigned here keep
// the driver's values, so dcb must be filled beforehand.
void FillDcb(DCB &dcb, const LineSettings &line, bool dtr, bool rts) {
    static constexpr BYTE parity[] = {NOPARITY, ODDPARITY, EVENPARITY, MARKPARITY, SPACEPARITY};
    const bool hardware = line.flow == FlowControl::RtsCts;
    const bool software = line.flow == FlowControl::XonXoff;
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = line.baud;
    dcb.fBinary = TRUE;
    dcb.fParity = line.parity != Parity::None;
    dcb.fOutxCtsFlow = hardware;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = dtr ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    dcb.fOutX = software;
    dcb.fInX = software;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    // With RTS/CTS the driver moves RTS itself, so rts has no effect then.
    dcb.fRtsControl =
        hardware ? RTS_CONTROL_HANDSHAKE : (rts ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE);
    dcb.fAbortOnError = FALSE; // line errors must not stop reception
    dcb.XonLim = 500;
    dcb.XoffLim = 500;
    dcb.ByteSize = static_cast<BYTE>(line.dataBits);
    dcb.Parity = parity[static_cast<int>(line.parity)];
    dcb.StopBits = line.stopBits == StopBits::Two ? TWOSTOPBITS : ONESTOPBIT;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.ErrorChar = 0;
}

bool DcbHolds(const DCB &got, const DCB &wanted) {
    // Only these fields decide: a driver that reports other DTR, RTS or XON limit values still
    // counts as having taken the block.
    return got.BaudRate == wanted.BaudRate && got.ByteSize == wanted.ByteSize &&
           got.Parity == wanted.Parity && got.StopBits == wanted.StopBits &&
           got.fOutxCtsFlow == wanted.fOutxCtsFlow && got.fOutX == wanted.fOutX &&
           got.fInX == wanted.fInX;
}
