// The receive and transmit routines: received chunks into WINRx and the log, WINTx to the port.
#include "com.h"
#include "appclock.h"
#include "clock.h"
#include "countlabel.h"
#include "kestrum.h"
#include "render.h"
#include "rxpane.h"
#include "textfile.h"
#include "txencode.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

std::array<std::uint8_t, 2048> RxBuffer{};
std::uint16_t RxLength = 0;
std::array<std::uint8_t, 2049> TxBuffer{};
std::uint16_t TxLength = 0;
std::string AutoSaveFileName;

namespace {
int batchDepth = 0;
std::optional<std::size_t> batchCount; // the count to show when the batch ends
std::string chunkText;                 // reused: a flood renders thousands of chunks a second

void settlePane() {
    Form1->WINRx->moveCaretToEnd();
    if (batchCount)
        Form1->RxByteCnt->setCount(QString::number(*batchCount));
    batchCount.reset();
}

// The pane's line breaks are CR LF, as the user typed them.
std::string transmitPaneText() {
    QString text = Form1->WINTx->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toLocal8Bit().toStdString();
}
} // namespace

RxBatch::RxBatch() {
    ++batchDepth;
}

RxBatch::~RxBatch() {
    if (--batchDepth == 0)
        settlePane();
}

bool RxBatch::open() {
    return batchDepth > 0;
}

void HandleReceivedData(TComm *sender, const std::uint8_t *bytes, std::uint16_t length) {
    if (length > RxBuffer.size()) { // never from the port; kept whole rather than overrun
        HandleReceivedData(sender, bytes, static_cast<std::uint16_t>(RxBuffer.size()));
        HandleReceivedData(sender, bytes + RxBuffer.size(),
                           static_cast<std::uint16_t>(length - RxBuffer.size()));
        return;
    }
    TForm1 &form = *Form1;
    RxBatch batch; // the caret goes to the end also when the flush fails
    std::copy_n(bytes, length, RxBuffer.begin());
    RxLength = length;
    const std::string_view chunk(reinterpret_cast<const char *>(RxBuffer.data()), RxLength);

    // Appended, not assigned: moving the stamp in would give the buffer's capacity away.
    chunkText.clear();
    chunkText += ClockStamp(form.SelClock->isChecked(), AppClock());
    RenderChunkInto(chunkText, chunk, form.SelRxHEX->isChecked(), form.SelHEX2ASC->isChecked());
    form.WINRx->appendText(chunkText);

    std::size_t n = form.WINRx->length();
    if (n >= kRxPaneLimit) {
        if (form.SelAutoSave->isChecked() && !AutoSaveFileName.empty())
            FlushAutoSaveLog(AutoSaveFileName, form.WINRx->text());
        form.WINRx->clear();
        n = 0;
    }
    batchCount = n;
}

void ShowTxByteTotal() {
    Form1->BT_TX->setText(QStringLiteral("Tx(%1)").arg(TxByteTotal));
}

void SendTxText() {
    TForm1 &form = *Form1;
    if (form.BitBtn1->text() == QLatin1String("Open"))
        return;
    const std::string bytes = EncodeTxText(transmitPaneText(), form.SelTxHEX->isChecked());
    if (bytes.empty())
        return;
    // More than TxBuffer holds goes out whole and in order, one buffer at a time.
    std::uint32_t sent = 0;
    for (std::size_t next = 0; next < bytes.size();) {
        TxLength = 0;
        while (next < bytes.size() && TxLength < TxBuffer.size())
            TxBuffer[TxLength++] = static_cast<std::uint8_t>(bytes[next++]);
        form.Comm1.WritePortData(TxBuffer.data(), TxLength);
        sent += TxLength;
    }
    // A signed 32-bit count that wraps, never undefined.
    TxByteTotal = static_cast<std::int32_t>(static_cast<std::uint32_t>(TxByteTotal) + sent);
    ShowTxByteTotal();
}
