// The main window's controls explained: what each does, on its tooltip and for a screen reader.
#include "app/kit/notices.h"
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

#include <utility>

// Gives the controls their explanations from one table, then gives each entry of the speed list a
// tooltip with its real speed. CreateControls must run first: until then the control pointers are
// null and SelBPS has no entries to walk. The hidden buttons BitBtn2 and BitBtn3 are left out of
// the table.
void TForm1::ExplainControls() {
    // Controls of different classes share the table through their QWidget base. The pointers are
    // copied when the table is built, so it is a local made on each call, not a static constant.
    const std::pair<QWidget *, const char *> explained[] = {
        {BitBtn1, "Opens the selected port at the selected speed, or closes it"},
        {SelCOM, "The serial port: COMn is /dev/ttySn-1; with AutoCOM, the system's serial "
                 "devices"},
        {SelBPS, "The line speed, or a tracker model's preset, which stands for its speed"},
        {SelClock, "Stamps each received chunk with the date and time"},
        {SelRxHEX, "Shows received bytes as hex: two digits and a space each"},
        {SelAutoSave, "Keeps a log of everything received in the file shown at the bottom; "
                      "checking it asks for the file"},
        {SelHEX2ASC, "Shows printable bytes as text and every other byte as two hex digits"},
        {CheckBox1, "From the next start, the port list holds the serial devices the system "
                    "reports instead of COM1 to COM64"},
        {RxByteCnt, "Received character count"},
        {WINRx, "What the port received, rendered as the options above say"},
        {BT_Save, "Saves the received text to a file"},
        {BT_CLR_RX, "Empties the received text and its count"},
        {L_TX, "TxData: the data to send is below"},
        {WINTx, "The data to send: text, or hex digits with TxHEX"},
        {L_ATX, "AutoTx: sends the data again and again, every so many milliseconds"},
        {IN_TX_TM, "Auto-send period in milliseconds; 0 or empty stops it (taken when the "
                   "field loses the focus)"},
        {L_TX_MS, "Milliseconds"},
        {SelTxHEX, "Sends the data as hex digits (pairs, spaces ignored) instead of text"},
        {BT_TX, "Sends the data; counts the bytes sent"},
        {Edit1, "The auto-save log file"},
        {BT_CLR_TX, "Empties the data to send and the count of bytes sent"},
    };
    // The texts are read as Latin-1, one character per byte, so keep them to plain ASCII: a
    // character stored as several UTF-8 bytes would show as several wrong ones.
    for (const auto &[control, text] : explained)
        ExplainControl(control, QString::fromLatin1(text));
    // Each preset with the speed it stands for, as the port will be set.
    for (int i = 0; i < SelBPS->count(); ++i) {
        const QString entry = SelBPS->itemText(i);
        // The speed is looked up from the entry's text, not its row, so reordering the list keeps
        // each tooltip right.
        const std::uint32_t speed = SpeedForEntryText(entry.toStdString());
        // An entry that is just its own speed is not named twice: text "9600" with speed 9600
        // gives "9600 bit/s", while a text "ABC" standing for 9600 would give "ABC: 9600 bit/s".
        // The match is exact, so a number written with a space or a leading zero takes the longer
        // form. The tooltip belongs to the row and leaves the one on the list itself alone.
        SelBPS->setItemData(i,
                            entry == QString::number(speed)
                                ? QStringLiteral("%1 bit/s").arg(speed)
                                : QStringLiteral("%1: %2 bit/s").arg(entry).arg(speed),
                            Qt::ToolTipRole);
    }
}
