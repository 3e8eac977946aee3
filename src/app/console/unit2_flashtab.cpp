// The console's "Flash" tab: its controls at their design positions.
#include "app/console/unit2.h"

#include "app/kit/controlkit.h"
#include "app/kit/fonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <tuple>

// Fills TabSheet1 and keeps each control in a member of the form, because the click handlers read
// Edit1, Edit2, Edit5 and Memo1 only when a button is pressed. A click then runs from its handler
// through a payload builder to SendDeviceFrame. The connections come last, once the fields that
// the handlers use without a null check exist.
void TForm2::buildFlashTab() {
    QWidget *tab = TabSheet1;
    std::tie(L_TX, Edit2) =
        MakeLabelledEdit(tab, {"L_TX", "Index", {8, 8, 41, 26}},
                         {"Edit2", {64, 8, 193, 26}, "0", "Flash address, hex"});
    // The default is hexadecimal like whatever is typed here, so an untouched 10 asks for 16
    // bytes.
    std::tie(Label1, Edit1) =
        MakeLabelledEdit(tab, {"Label1", "Len", {8, 48, 41, 26}},
                         {"Edit1", {64, 48, 193, 26}, "10", "Byte count, hex"});
    // Unlike the two fields above, this one goes through StrToInt and not through the hex parser.
    std::tie(Label2, Edit5) = MakeLabelledEdit(tab, {"Label2", "Sector", {8, 88, 49, 26}},
                                               {"Edit5", {64, 88, 193, 26}, "0", "Sector number"});

    GroupBox2 =
        Make<QGroupBox>(tab, "GroupBox2", {272, 8, 145, 113}).accessibleName("Test and read");
    // Places inside a group box count from the box's corner: 16 here plus the box's top of 8 puts
    // this button at 24, level with BitBtn5.
    BitBtn4 = MakeCommandButton(GroupBox2, "BitBtn4", "Test", {24, 16, 97, 26});
    BitBtn1 = MakeCommandButton(GroupBox2, "BitBtn1", "Get", {24, 56, 97, 26});
    BitBtn5 = MakeCommandButton(tab, "BitBtn5", "GetSector", {456, 24, 97, 26});
    BitBtn6 = MakeCommandButton(tab, "BitBtn6", "ClrSector", {456, 72, 97, 26});
    GroupBox1 = Make<QGroupBox>(tab, "GroupBox1", {600, 8, 137, 105}).accessibleName("Write");
    BT_TX = MakeCommandButton(GroupBox1, "BT_TX", "TxStr", {24, 23, 97, 26});
    BitBtn2 = MakeCommandButton(GroupBox1, "BitBtn2", "TxHEX", {24, 63, 97, 26});

    // A memo's lines each end in a line break, so the default text is one whole line.
    Memo1 = Make<QPlainTextEdit>(tab, "Memo1", {8, 128, 761, 169})
                .caption(QStringLiteral("Memo1\n"))
                .scrollBarAlwaysOn()
                .accessibleName("Data to write");
    // Made after the memo so that it lies over the memo's corner.
    BitBtn3 = MakeCommandButton(tab, "BitBtn3", "Clr", {712, 270, 33, 19}, 11);

    onClick(BitBtn4, &TForm2::BitBtn4Click);
    onClick(BitBtn1, &TForm2::BitBtn1Click);
    onClick(BitBtn5, &TForm2::BitBtn5Click);
    onClick(BitBtn6, &TForm2::BitBtn6Click);
    onClick(BT_TX, &TForm2::BT_TXClick);
    onClick(BitBtn2, &TForm2::BitBtn2Click);
}
