// The console's "Flash" tab: its controls at their design positions.
#include "unit2.h"

#include "fonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Builds the console's flash tab with fixed positions and no layouts, then styles the buttons and
// connects click handlers. The controls are made first, because the buddies, the styling and the
// connections all use the pointers stored while making them. paintBlue changes a button's own copy
// of its palette, so the text colour of other widgets stays as it is.
void paintBlue(QPushButton *button, QFont font) {
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::blue);
    button->setPalette(palette);
}

} // namespace

void TForm2::buildFlashTab() {
    // The tab page must exist before this runs, as the controls are placed on it.
    QWidget *tab = TabSheet1;
    L_TX = makeLabel(tab, "L_TX", QStringLiteral("Index"), QRect(8, 8, 41, 26));
    Edit2 = makeEdit(tab, "Edit2", QStringLiteral("0"), QStringLiteral("Flash address, hex"),
                     QRect(64, 8, 193, 26));
    Label1 = makeLabel(tab, "Label1", QStringLiteral("Len"), QRect(8, 48, 41, 26));
    // As hex, the preset 10 stands for 16 bytes.
    Edit1 = makeEdit(tab, "Edit1", QStringLiteral("10"), QStringLiteral("Byte count, hex"),
                     QRect(64, 48, 193, 26));
    Label2 = makeLabel(tab, "Label2", QStringLiteral("Sector"), QRect(8, 88, 49, 26));
    Edit5 = makeEdit(tab, "Edit5", QStringLiteral("0"), QStringLiteral("Sector number"),
                     QRect(64, 88, 193, 26));
    L_TX->setBuddy(Edit2);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit5);

    GroupBox2 =
        makeGroup(tab, "GroupBox2", QStringLiteral("Test and read"), QRect(272, 8, 145, 113));
    // Positions inside a group count from the group's corner: 24, 16 in a group at 272, 8 comes
    // out at 296, 24 on the tab.
    BitBtn4 = makeButton(GroupBox2, "BitBtn4", QStringLiteral("Test"), QRect(24, 16, 97, 26));
    BitBtn1 = makeButton(GroupBox2, "BitBtn1", QStringLiteral("Get"), QRect(24, 56, 97, 26));
    BitBtn5 = makeButton(tab, "BitBtn5", QStringLiteral("GetSector"), QRect(456, 24, 97, 26));
    BitBtn6 = makeButton(tab, "BitBtn6", QStringLiteral("ClrSector"), QRect(456, 72, 97, 26));
    GroupBox1 = makeGroup(tab, "GroupBox1", QStringLiteral("Write"), QRect(600, 8, 137, 105));
    BT_TX = makeButton(GroupBox1, "BT_TX", QStringLiteral("TxStr"), QRect(24, 23, 97, 26));
    BitBtn2 = makeButton(GroupBox1, "BitBtn2", QStringLiteral("TxHEX"), QRect(24, 63, 97, 26));

    Memo1 = makeMemo(tab, "Memo1", QStringLiteral("Memo1"), QStringLiteral("Data to write"),
                     QRect(8, 128, 761, 169));
    // Made after the memo so that it lies over the memo's corner.
    BitBtn3 = makeButton(tab, "BitBtn3", QStringLiteral("Clr"), QRect(712, 270, 33, 19));

    for (QPushButton *button : {BitBtn4, BitBtn1, BitBtn5, BitBtn6, BT_TX, BitBtn2})
        paintBlue(button, DesignFont(16, true));
    // Styled apart from the others, since a button 19 high needs the smaller font.
    paintBlue(BitBtn3, DesignFont(11, true));

    onClick(BitBtn4, &TForm2::BitBtn4Click);
    onClick(BitBtn1, &TForm2::BitBtn1Click);
    onClick(BitBtn5, &TForm2::BitBtn5Click);
    onClick(BitBtn6, &TForm2::BitBtn6Click);
    onClick(BT_TX, &TForm2::BT_TXClick);
    onClick(BitBtn2, &TForm2::BitBtn2Click);
}
