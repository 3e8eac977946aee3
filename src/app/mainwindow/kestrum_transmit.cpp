// The main window's transmit handlers: Tx, ClearTx and the auto-send timer.
#include "app/commands/txhistorykeys.h"
#include "app/kit/localetext.h"
#include "app/kit/memotext.h"
#include "app/mainwindow/kestrum.h"
#include "core/icaldata.h"
#include "core/txencode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <string>

// Passes the window's transmit controls on to m_transmit, which does the sending, counting and
// countdown. A new period and each wake re-arm Timer1 from that countdown, so the timer follows
// the path's clock and keeps no period of its own.
bool TForm1::SendTxText() {
    return m_transmit.send(EncodeTxText(MemoBytes(*WINTx), SelTxHEX->isChecked()));
}

void TForm1::ShowTxByteTotal() {
    BT_TX->setText(QStringLiteral("Tx(%1)").arg(m_transmit.txByteTotal()));
}

void TForm1::BT_TXClick() {
    // Kept as typed, so that a recalled hex send is hex digits again.
    if (SendTxText())
        m_txHistory->sent(MemoBytes(*WINTx));
}

void TForm1::BT_CLR_TXClick() {
    WINTx->clear();
    m_transmit.clearTotal();
}

void TForm1::IN_TX_TMExit() {
    const std::string text = toLocaleBytes(IN_TX_TM->text());
    // Empty text or text that is not digits gives 0, which turns auto-send off; "250" sets
    // countdown and period to 250 ticks of 1 ms.
    m_transmit.startAutoTx(text.empty() || !IsDigitText(text) ? 0 : StrToInt(text));
    ScheduleTimer1();
}

void TForm1::Timer1Timer() {
    m_transmit.advance(1);
}

void TForm1::Timer1Wake() {
    m_transmit.advanceByClock();
    ScheduleTimer1();
}

void TForm1::ScheduleTimer1() {
    if (const auto due = m_transmit.untilNextSend())
        Timer1->start(*due);
    else
        Timer1->stop();
}
