// The console's controls explained: what each does, on its tooltip and for a screen reader.
#include "app/console/unit2.h"
#include "app/kit/notices.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

// Pairs the console's controls with short help texts and hands each pair to ExplainControl. It
// reads the widget pointers as they are at the call, so the tabs must be built beforehand. A
// caption label and its field have separate entries, so pointing at either one explains the value.
// The texts repeat facts set elsewhere, such as the six-second speed return, which comes from a
// countdown of 6 on a 1000 ms timer; a change there has to be carried over here.
void TForm2::explainControls() {
    // A control left out of this table gets no explanation from here, so a new one needs its own
    // entry.
    const std::pair<QWidget *, const char *> explained[] = {
        {PageControl1, "Flash: memory commands to the tracker; EEP: two spare fields; GPS: "
                       "position sentences"},
        {L_TX, "Index: the flash address, in hex"},
        {Edit2, "The flash address, in hex"},
        {Label1, "Len: how many bytes Get reads, in hex"},
        {Edit1, "How many bytes Get reads, in hex (10 is 16 bytes)"},
        {Label2, "Sector: the sector number for GetSector and ClrSector"},
        {Edit5, "The sector number, decimal or hex with $ or 0x"},
        {GroupBox2, "Test and read commands"},
        {GroupBox1, "Write commands"},
        {BitBtn4, "Sends the test command at 38400 bit/s; the selected speed returns about "
                  "6 seconds after the last command"},
        {BitBtn1, "Reads Len bytes of flash from the Index address"},
        {BitBtn5, "Reads the 128 bytes of the Sector"},
        {BitBtn6, "Writes 128 zero bytes over the Sector"},
        {BT_TX, "Writes the text below, byte for byte, to flash at the Index address"},
        {BitBtn2, "Writes the hex digits below, as bytes, to flash at the Index address"},
        {Memo1, "The data TxStr and TxHEX write"},
        {BitBtn3, "Has no function"},
        {Edit3, "A spare field: nothing reads it"},
        {Edit4, "A spare field: nothing reads it"},
        {Edit6, "A sentence's body: Text puts $ before it and its checksum after it"},
        {Label3, "Latitude"},
        {Edit7, "Latitude, as ddmm.mmmm"},
        {Label4, "Longitude"},
        {Edit12, "Longitude, as dddmm.mmmm"},
        {Label5, "Altitude"},
        {Edit8, "Altitude"},
        {Label6, "Heading"},
        {Edit9, "Heading"},
        {Label7, "Speed"},
        {Edit10, "Speed"},
        {Label8, "The tracker's IMEI"},
        {Edit11, "The tracker's IMEI"},
        {Label9, "Index"},
        {Edit13, "Index: not used in the sentences"},
        {BitBtn7, "Adds the body above as a sentence with its checksum"},
        {BitBtn8, "Adds a position report sentence from the fields, with its checksum"},
        {BitBtn9, "Has no function"},
        {Memo2, "The composed sentences, to copy and send"},
    };
    // The texts are decoded as Latin-1, one byte to a character, so a literal with characters
    // stored as several bytes would show wrongly.
    for (const auto &[control, text] : explained)
        ExplainControl(control, QString::fromLatin1(text));
}
