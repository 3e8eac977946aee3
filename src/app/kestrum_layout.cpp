// The main window's controls at their designed places, and the rules that move them.
#include "countlabel.h"
#include "fonts.h"
#include "kestrum.h"
#include "linespeed.h"
#include "rxpane.h"
#include "savedialog.h"
#include "tcombobox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <initializer_list>

namespace {
// Changes one role in a copy of the widget's palette and leaves its other colours alone. With
// alsoDisabled false the widget keeps its usual greyed look while disabled.
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour,
               bool alsoDisabled = true) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    if (alsoDisabled)
        palette.setColor(QPalette::Disabled, role, colour);
    widget->setPalette(palette);
}

// The form becomes the parent: it deletes the control, and the position counts from its client
// area.
template <class Control>
Control *place(TForm1 *form, const char *name, int left, int top, int width, int height) {
    auto *control = new Control(form);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// A template so that CountLabel gets the same font, size rule and alignment as a plain QLabel.
template <class Label = QLabel>
Label *label(TForm1 *form, const char *name, const QString &caption, int left, int top, int width,
             int height) {
    auto *l = place<Label>(form, name, left, top, width, height);
    // Fixed, as designed: a new caption then asks the window for no new layout.
    l->setFixedSize(width, height);
    l->setText(caption);
    l->setFont(DesignFont(13, true));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

template <class Control>
Control *captioned(TForm1 *form, const char *name, const char *caption, int left, int top,
                   int width, int height) {
    auto *control = place<Control>(form, name, left, top, width, height);
    control->setText(QString::fromLatin1(caption));
    return control;
}

// The two lists share left edge, width and height; SelBPSCloseUp returns to this width of 73, so
// change both together.
TComboBox *list(TForm1 *form, const char *name, int top, int visibleRows) {
    auto *combo = place<TComboBox>(form, name, 3, top, 73, 21);
    combo->setFont(DesignFont(11, true));
    combo->setMaxVisibleItems(visibleRows);
    return combo;
}

void nameFor(QWidget *widget, const char *name) {
    widget->setAccessibleName(QString::fromLatin1(name));
}

const QColor kBlue(0, 0, 255);
} // namespace

// Must run once, before the window is shown: showing brings a resize event, and FormResize uses
// these controls without a null check. The places given here hold until then.
void TForm1::CreateControls() {
    setWindowTitle(QStringLiteral("Kestrum V1.0"));
    resize(749, 421);
    setFont(DesignFont(11, false));
    setAutoFillBackground(true);
    // The window's background takes the colour of button faces.
    setColour(this, QPalette::Window, palette().color(QPalette::Button));

    // Creation order is stacking order: the buttons over the receive pane and the widened
    // speed list stay on top of it.
    L_TX = label(this, "L_TX", QStringLiteral("TxData ::"), 8, 264, 65, 28);
    L_ATX = label(this, "L_ATX", QStringLiteral("AutoTx"), 8, 392, 57, 28);
    L_TX_MS = label(this, "L_TX_MS", QStringLiteral("mS"), 144, 392, 33, 28);
    RxByteCnt = label<CountLabel>(this, "RxByteCnt", QString(), 8, 232, 73, 25);
    nameFor(RxByteCnt, "Received character count");
    // It changes with every chunk: painting its own background spares the window's. At the
    // bottom of the stack, so that a label the resize rule moves over it still shows.
    RxByteCnt->setAutoFillBackground(true);
    RxByteCnt->lower();

    WINRx = place<RxPane>(this, "WINRx", 80, 8, 665, 273);
    WINRx->setFont(PaneFont());
    setColour(WINRx, QPalette::Base, QColor(192, 220, 192));
    // The viewport is a widget of its own that covers the text area, so it is given the colour
    // too.
    setColour(WINRx->viewport(), QPalette::Base, QColor(192, 220, 192));
    WINRx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    nameFor(WINRx, "Received data");

    BitBtn1 = captioned<QPushButton>(this, "BitBtn1", "Open", 3, 70, 73, 33);
    BitBtn1->setFont(DesignFont(19, true));
    setColour(BitBtn1, QPalette::ButtonText, kBlue);

    SelCOM = list(this, "SelCOM", 12, 32);
    // Item 0 is COM1 and item 31 is COM32, so the port number is the index plus one.
    for (int i = 1; i <= 32; ++i)
        SelCOM->addItem(QStringLiteral("COM%1").arg(i));
    nameFor(SelCOM, "Serial port");

    SelBPS = list(this, "SelBPS", 41, 16);
    // The length is passed along because a string_view need not end in a zero byte.
    for (std::string_view entry : kSpeedEntries)
        SelBPS->addItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
    // A combo box makes the first item added to it current; this undoes that, so no speed shows as
    // chosen.
    SelBPS->setCurrentIndex(-1);
    nameFor(SelBPS, "Line speed or device model");

    BT_CLR_RX = captioned<QPushButton>(this, "BT_CLR_RX", "ClearRx", 680, 256, 41, 21);
    BT_Save = captioned<QPushButton>(this, "BT_Save", "Save", 624, 256, 41, 21);

    WINTx = place<QPlainTextEdit>(this, "WINTx", 3, 296, 737, 89);
    WINTx->setFont(PaneFont());
    WINTx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control here instead of entering a tab character.
    WINTx->setTabChangesFocus(true);
    nameFor(WINTx, "Data to send");

    BT_CLR_TX = captioned<QPushButton>(this, "BT_CLR_TX", "ClearTx", 672, 392, 51, 28);
    SelRxHEX = captioned<QCheckBox>(this, "SelRxHEX", "RxHEX", 8, 131, 65, 21);
    SelTxHEX = captioned<QCheckBox>(this, "SelTxHEX", "TxHEX", 192, 392, 57, 28);

    IN_TX_TM = place<QLineEdit>(this, "IN_TX_TM", 72, 392, 65, 23);
    IN_TX_TM->setFixedHeight(23);
    nameFor(IN_TX_TM, "Auto-send period in ms");

    SelAutoSave = captioned<QCheckBox>(this, "SelAutoSave", "AutoSave", 8, 153, 65, 21);

    BT_TX = captioned<QPushButton>(this, "BT_TX", "Tx", 264, 392, 169, 28);
    BT_TX->setFont(DesignFont(16, true));
    // Blue only while enabled, so that the button, disabled just below, looks disabled.
    setColour(BT_TX, QPalette::ButtonText, kBlue, false);
    BT_TX->setEnabled(false);

    SelClock = captioned<QCheckBox>(this, "SelClock", "Clock", 8, 108, 65, 23);
    SelHEX2ASC = captioned<QCheckBox>(this, "SelHEX2ASC", "H2ASC", 8, 177, 65, 19);

    Edit1 = place<QLineEdit>(this, "Edit1", 448, 392, 209, 26);
    Edit1->setFixedHeight(26);
    Edit1->setReadOnly(true);
    Edit1->setFont(DesignFont(11, false));
    setColour(Edit1, QPalette::Base, QColor(166, 202, 240));
    setColour(Edit1, QPalette::Text, QColor(0, 128, 0));
    nameFor(Edit1, "Auto-save log file");

    CheckBox1 = captioned<QCheckBox>(this, "CheckBox1", "AutoCOM", 8, 201, 68, 17);

    BitBtn2 = captioned<QPushButton>(this, "BitBtn2", ">>>", 680, 360, 33, 16);
    BitBtn2->hide();
    BitBtn3 = captioned<QPushButton>(this, "BitBtn3", "BitBtn3", 528, 248, 75, 25);
    BitBtn3->hide();

    const std::initializer_list<QWidget *> tabOrder = {
        BitBtn1,     WINRx,      WINTx,     SelCOM,    SelBPS,   SelClock, SelRxHEX,
        SelAutoSave, SelHEX2ASC, BT_Save,   BT_CLR_RX, IN_TX_TM, SelTxHEX, BT_TX,
        Edit1,       BT_CLR_TX,  CheckBox1, BitBtn2,   BitBtn3};
    // Links each control to the one after it, from the front: 19 controls take 18 calls. Each call
    // builds on the one before, so the order must stay.
    for (auto it = tabOrder.begin(); it + 1 != tabOrder.end(); ++it)
        setTabOrder(*it, *(it + 1));
    BitBtn1->setFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1);
    // Timer1Timer starts it again at its own end, so a slow send delays the next tick instead of
    // piling ticks up. With an interval of 1, the auto-send period counts ticks of at least a
    // millisecond.
    Timer1->setSingleShot(true);

    SaveDialog1 = new SaveDialog(this, QStringLiteral("SaveDialog1"));
    SaveDialog2 = new SaveDialog(this, QStringLiteral("SaveDialog2"));
    SaveDialog3 = new SaveDialog(this, QStringLiteral("SaveDialog3"));
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FormResize();
}

// Compares with the size last laid out, so an ordinary move does no layout work.
void TForm1::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // A window manager adds its frame after the first showing without resizing the client
    // area, so the outer size changes with no resize event; it comes with a move.
    if (frameGeometry().size() != m_laidOutFor)
        FormResize();
}

// Sets widths and left edges first, then heights and tops, each call reading back the coordinate
// it leaves alone. For an outer size of 800 by 500 the receive pane becomes 707 by 325 and ends at
// 333, WINTx runs from 340 to 429, and the bottom row starts at 438.
void TForm1::FormResize() {
    // The rule works on the outer size, frame and caption bar included.
    m_laidOutFor = frameGeometry().size();
    const int w = m_laidOutFor.width();
    const int h = m_laidOutFor.height();
    WINTx->resize(w - 15, WINTx->height());
    WINRx->resize(w - 93, WINRx->height());
    BT_Save->move(w - 159, BT_Save->y());
    BT_CLR_RX->move(w - 90, BT_CLR_RX->y());
    BT_CLR_TX->move(w - 81, BT_CLR_TX->y());
    // Must come before the two buttons below, which take their top from the new height: 325 gives
    // 309, so they lie over the pane's lower edge.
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

// Widens the list over the receive pane, from 3 to 203, to make room for its longer entries.
void TForm1::SelBPSEnter() {
    SelBPS->resize(200, SelBPS->height());
}

// Needed besides SelBPSEnter: closing the list narrows it while it keeps the focus, so opening it
// again brings no new enter event.
void TForm1::SelBPSDropDown() {
    SelBPS->resize(200, SelBPS->height());
}

void TForm1::SelBPSCloseUp() {
    SelBPS->resize(73, SelBPS->height());
}
