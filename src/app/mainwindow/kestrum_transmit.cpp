// The main window's transmit path: Tx, ClearTx and the auto-send timer.
#include "app/mainwindow/kestrum_transmit.h"
#include "app/kit/memotext.h"
#include "app/mainwindow/kestrum.h"
#include "core/icaldata.h"
#include "core/txencode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <iostream>
#include <string>

std::array<std::uint8_t, 2049> TxBuffer{};
std::uint16_t TxLength = 0;

void SendTxText() {
    TForm1 &form = *Form1;
    if (form.BitBtn1->text() == QLatin1String("Open"))
        return;
    const std::string bytes = EncodeTxText(MemoBytes(*form.WINTx), form.SelTxHEX->isChecked());
    if (bytes.empty())
        return;
    // Pieces refused halfway would tear the send on the line: it must fit as a whole.
    if (const std::size_t room = form.Comm1.WriteRoom(); bytes.size() > room) {
        ReportRefusedSend(bytes.size(), room);
        return;
    }
    // More than TxBuffer holds goes out whole and in order, one buffer at a time.
    std::uint32_t sent = 0;
    for (std::size_t next = 0; next < bytes.size();) {
        TxLength = 0;
        while (next < bytes.size() && TxLength < TxBuffer.size())
            TxBuffer[TxLength++] = static_cast<std::uint8_t>(bytes[next++]);
        if (!form.Comm1.WritePortData(TxBuffer.data(), TxLength))
            break; // the line failed: nothing more goes out until the port opens again
        sent += TxLength;
    }
    // A signed 32-bit count that wraps, never undefined.
    TxByteTotal = static_cast<std::int32_t>(static_cast<std::uint32_t>(TxByteTotal) + sent);
    ShowTxByteTotal();
}

void ReportRefusedSend(std::size_t bytes, std::size_t room) {
    std::cerr << "kestrum: a send of " << bytes
              << " bytes was refused whole: the port has room for " << room << " bytes now\n";
}

void ShowTxByteTotal() {
    Form1->BT_TX->setText(QStringLiteral("Tx(%1)").arg(TxByteTotal));
}

void TForm1::BT_TXClick() {
    SendTxText();
}

void TForm1::BT_CLR_TXClick() {
    WINTx->clear();
    TxByteTotal = 0;
    ShowTxByteTotal();
}

void TForm1::IN_TX_TMExit() {
    const std::string text = IN_TX_TM->text().toLocal8Bit().toStdString();
    const std::int32_t value = text.empty() || !IsDigitText(text) ? 0 : StrToInt(text);
    AutoTxCountdown = value;
    AutoTxPeriod = value;
    m_autoTxClock.restart(TickClock::Clock::now());
    ScheduleTimer1();
}

void TForm1::Timer1Timer() {
    AdvanceAutoTx(1);
}

void TForm1::Timer1Wake() {
    AdvanceAutoTx(m_autoTxClock.ticksSince(TickClock::Clock::now()));
    ScheduleTimer1();
}

void TForm1::AdvanceAutoTx(std::int64_t ticks) {
    const CountdownStep step = AdvanceCountdown(AutoTxCountdown, AutoTxPeriod, ticks);
    if (step.send) {
        AutoTxCountdown = 0; // a send that fails leaves auto-send stopped, as a tick did
        SendTxText();
    }
    AutoTxCountdown = step.countdown;
}

void TForm1::ScheduleTimer1() {
    // Restarting the timer after each send would lose the send's time and the timer's
    // lateness from every period; the clock's due time loses neither.
    if (AutoTxCountdown == 0)
        Timer1->stop();
    else
        Timer1->start(m_autoTxClock.untilTicks(AutoTxCountdown, TickClock::Clock::now()));
}
