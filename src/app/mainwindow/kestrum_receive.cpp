// The main window's receive handlers: a chunk handed over as the port does, and ClearRx.
#include "app/mainwindow/countlabel.h"
#include "app/mainwindow/kestrum.h"
#include "app/pane/rxpane.h"

void TForm1::Comm1ReceiveData(TComm *, const std::uint8_t *buffer, std::uint16_t bufferLength) {
    const ReceivePath::Batch batch(m_receive);
    m_receive.take({reinterpret_cast<const char *>(buffer), bufferLength});
}

void TForm1::BT_CLR_RXClick() {
    m_receive.FlushPaneToLog();
    WINRx->clear();
    RxByteCnt->setText(QString());
}
