// The main window's handlers of the data path: received chunks, ClearRx, Tx and auto-send.
#include "com.h"
#include "countlabel.h"
#include "errorbox.h"
#include "icaldata.h"
#include "kestrum.h"
#include "rxpane.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <utility>

void TForm1::Comm1ReceiveData(TComm *sender, const std::uint8_t *buffer,
                              std::uint16_t bufferLength) {
    try {
        HandleReceivedData(sender, buffer, bufferLength);
    } catch (...) {
        if (!m_receiveFailure)
            m_receiveFailure = std::current_exception();
    }
    if (!RxBatch::open())
        ShowReceiveFailure();
}

void TForm1::DrainReceivedData() {
    {
        RxBatch batch; // one widget update for everything that waited
        // A flood must leave room for the user's input and the repaints between drains.
        Guarded([this] { Comm1.DeliverReceivedData(std::chrono::milliseconds(8)); });
    }
    // Shown only now: the box's own event loop delivers further chunks, and the pane must
    // be whole before it opens.
    ShowReceiveFailure();
}

void TForm1::ShowReceiveFailure() {
    const std::exception_ptr failure = std::exchange(m_receiveFailure, nullptr);
    if (!failure || m_receiveFailureShown)
        return; // its box is up already; the next chunk retries anyway
    m_receiveFailureShown = true;
    Guarded([&failure] { std::rethrow_exception(failure); });
    m_receiveFailureShown = false;
}

void TForm1::BT_CLR_RXClick() {
    WINRx->clear();
    RxByteCnt->setText(QString());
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
    if (AutoTxCountdown == 0)
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();
}

void TForm1::Timer1Timer() {
    Timer1->stop();
    if (AutoTxCountdown != 0) {
        --AutoTxCountdown;
        if (AutoTxCountdown == 0) {
            SendTxText();
            AutoTxCountdown = AutoTxPeriod;
        }
    }
    // The next tick comes one interval after this one ends; none at all while idle.
    if (AutoTxCountdown != 0)
        Timer1->start();
}
