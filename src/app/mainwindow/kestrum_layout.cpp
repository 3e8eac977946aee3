// The main window's controls at their designed places, and the rules that move them.
#include "app/kit/controlkit.h"
#include "app/kit/fonts.h"
#include "app/kit/savedialog.h"
#include "app/mainwindow/countlabel.h"
#include "app/mainwindow/kestrum.h"
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"
#include "core/linespeed.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

#include <initializer_list>
#include <string_view>

namespace {
// The lists' own look: narrow until the speed list widens for its long preset names.
TComboBox *list(TForm1 *form, const char *name, int top, int visibleRows,
                const char *accessibleName) {
    TComboBox *combo = Make<TComboBox>(form, name, {3, top, 73, 21})
                           .font(DesignFont(11, true))
                           .accessibleName(accessibleName);
    combo->setMaxVisibleItems(visibleRows);
    return combo;
}

// The frame the window was designed under: 4-pixel sizing borders and a 25-pixel caption bar
// at 96 dpi.
[[maybe_unused]] constexpr QSize kDesignFrame(8, 33);

const QColor kBlue(0, 0, 255);
const QColor kPaneGreen(192, 220, 192);
} // namespace

void TForm1::CreateControls() {
    setWindowTitle(QStringLiteral("Kestrum V1.0"));
    resize(749, 421);
    setFont(DesignFont(11, false));
    setAutoFillBackground(true);
    SetColour(this, QPalette::Window, palette().color(QPalette::Button));

    // Creation order is stacking order: the buttons over the receive pane and the widened
    // speed list stay on top of it.
    L_TX = MakeLabel(this, "L_TX", QStringLiteral("TxData ::"), {8, 264, 65, 28});
    L_ATX = MakeLabel(this, "L_ATX", QStringLiteral("AutoTx"), {8, 392, 57, 28});
    L_TX_MS = MakeLabel(this, "L_TX_MS", QStringLiteral("mS"), {144, 392, 33, 28});
    RxByteCnt = MakeLabel<CountLabel>(this, "RxByteCnt", QString(), {8, 232, 73, 25});
    // It changes with every chunk: painting its own background spares the window's. At the
    // bottom of the stack, so that a label the resize rule moves over it still shows.
    RxByteCnt->setAutoFillBackground(true);
    RxByteCnt->lower();
    // Its last column lies under the pane's frame. Masked out, no drawing of the label reaches
    // the pane, so a new count does not repaint the pane's frame; where the pane does not cover
    // the column, the window's background of the same colour shows.
    RxByteCnt->setMask(QRegion(0, 0, RxByteCnt->width() - 1, RxByteCnt->height()));

    WINRx = Make<RxPane>(this, "WINRx", {80, 8, 665, 273})
                .font(PaneFont())
                .colour(QPalette::Base, kPaneGreen)
                .scrollBarAlwaysOn()
                .accessibleName("Received data");
    SetColour(WINRx->viewport(), QPalette::Base, kPaneGreen);

    BitBtn1 = Make<QPushButton>(this, "BitBtn1", {3, 70, 73, 33})
                  .caption(QStringLiteral("Open"))
                  .font(DesignFont(19, true))
                  .colour(QPalette::ButtonText, kBlue);

    SelCOM = list(this, "SelCOM", 12, 32, "Serial port");
    for (int i = 1; i <= 32; ++i)
        SelCOM->addItem(QStringLiteral("COM%1").arg(i));

    SelBPS = list(this, "SelBPS", 41, 16, "Line speed or device model");
    for (std::string_view entry : kSpeedEntries)
        SelBPS->addItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
    SelBPS->setCurrentIndex(-1);

    BT_CLR_RX =
        Make<QPushButton>(this, "BT_CLR_RX", {680, 256, 41, 21}).caption(QStringLiteral("ClearRx"));
    BT_Save =
        Make<QPushButton>(this, "BT_Save", {624, 256, 41, 21}).caption(QStringLiteral("Save"));

    WINTx = Make<QPlainTextEdit>(this, "WINTx", {3, 296, 737, 89})
                .font(PaneFont())
                .scrollBarAlwaysOn()
                .accessibleName("Data to send");
    WINTx->setTabChangesFocus(true);

    BT_CLR_TX =
        Make<QPushButton>(this, "BT_CLR_TX", {672, 392, 51, 28}).caption(QStringLiteral("ClearTx"));
    SelRxHEX = Make<QCheckBox>(this, "SelRxHEX", {8, 131, 65, 21}).caption(QStringLiteral("RxHEX"));
    SelTxHEX =
        Make<QCheckBox>(this, "SelTxHEX", {192, 392, 57, 28}).caption(QStringLiteral("TxHEX"));

    IN_TX_TM = Make<QLineEdit>(this, "IN_TX_TM", {72, 392, 65, 23})
                   .accessibleName("Auto-send period in ms");
    IN_TX_TM->setFixedHeight(23);

    SelAutoSave =
        Make<QCheckBox>(this, "SelAutoSave", {8, 153, 65, 21}).caption(QStringLiteral("AutoSave"));

    BT_TX = Make<QPushButton>(this, "BT_TX", {264, 392, 169, 28})
                .caption(QStringLiteral("Tx"))
                .font(DesignFont(16, true))
                .colour(QPalette::ButtonText, kBlue, false);
    BT_TX->setEnabled(false);

    SelClock = Make<QCheckBox>(this, "SelClock", {8, 108, 65, 23}).caption(QStringLiteral("Clock"));
    SelHEX2ASC =
        Make<QCheckBox>(this, "SelHEX2ASC", {8, 177, 65, 19}).caption(QStringLiteral("H2ASC"));

    Edit1 = Make<QLineEdit>(this, "Edit1", {448, 392, 209, 26})
                .font(DesignFont(11, false))
                .colour(QPalette::Base, QColor(166, 202, 240))
                .colour(QPalette::Text, QColor(0, 128, 0))
                .accessibleName("Auto-save log file");
    Edit1->setFixedHeight(26);
    Edit1->setReadOnly(true);

    CheckBox1 =
        Make<QCheckBox>(this, "CheckBox1", {8, 201, 68, 17}).caption(QStringLiteral("AutoCOM"));

    BitBtn2 = Make<QPushButton>(this, "BitBtn2", {680, 360, 33, 16}).caption(QStringLiteral(">>>"));
    BitBtn2->hide();
    BitBtn3 =
        Make<QPushButton>(this, "BitBtn3", {528, 248, 75, 25}).caption(QStringLiteral("BitBtn3"));
    BitBtn3->hide();

    SetTabOrder({BitBtn1, WINRx, WINTx, SelCOM, SelBPS, SelClock, SelRxHEX, SelAutoSave, SelHEX2ASC,
                 BT_Save, BT_CLR_RX, IN_TX_TM, SelTxHEX, BT_TX, Edit1, BT_CLR_TX, CheckBox1,
                 BitBtn2, BitBtn3});
    BitBtn1->setFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1);
    Timer1->setSingleShot(true);

    SaveDialog1 = new SaveDialog(this, QStringLiteral("SaveDialog1"));
    SaveDialog2 = new SaveDialog(this, QStringLiteral("SaveDialog2"));
    SaveDialog3 = new SaveDialog(this, QStringLiteral("SaveDialog3"));
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // A window manager adds its frame after the first showing without resizing the client
    // area, so the outer size changes with no resize event; it comes with a move.
    if (LayoutOuterSize() != m_laidOutFor)
        FormResize();
}

QSize TForm1::LayoutOuterSize() const {
#ifdef Q_OS_WIN
    return frameGeometry().size();
#else
    return size() + kDesignFrame;
#endif
}

void TForm1::FormResize() {
    m_laidOutFor = LayoutOuterSize();
    const int w = m_laidOutFor.width();
    const int h = m_laidOutFor.height();
    WINTx->resize(w - 15, WINTx->height());
    WINRx->resize(w - 93, WINRx->height());
    BT_Save->move(w - 159, BT_Save->y());
    BT_CLR_RX->move(w - 90, BT_CLR_RX->y());
    BT_CLR_TX->move(w - 81, BT_CLR_TX->y());
    WINRx->resize(WINRx->width(), h - 175);
    L_TX->move(L_TX->x(), h - 190);
    BT_Save->move(BT_Save->x(), WINRx->height() - 16);
    BT_CLR_RX->move(BT_CLR_RX->x(), WINRx->height() - 16);
    WINTx->move(WINTx->x(), h - 160);
    L_ATX->move(L_ATX->x(), h - 62);
    IN_TX_TM->move(IN_TX_TM->x(), h - 60); // 2 pixels below the rest of the bottom row
    const std::initializer_list<QWidget *> bottomRow = {L_TX_MS, SelTxHEX, BT_TX, Edit1, BT_CLR_TX};
    for (QWidget *control : bottomRow)
        control->move(control->x(), h - 62);
}

void TForm1::SelBPSEnter() {
    SelBPS->resize(200, SelBPS->height());
}

void TForm1::SelBPSDropDown() {
    SelBPS->resize(200, SelBPS->height());
}

void TForm1::SelBPSCloseUp() {
    SelBPS->resize(73, SelBPS->height());
}
