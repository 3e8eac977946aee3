// The console's "Flash" tab: its controls at their design positions.
#include "app/console/unit2.h"

#include "app/kit/controlkit.h"
#include "app/kit/fonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

void TForm2::buildFlashTab() {
    QWidget *tab = TabSheet1;
    L_TX = MakeLabel(tab, "L_TX", QStringLiteral("Index"), {8, 8, 41, 26});
    Edit2 = Make<QLineEdit>(tab, "Edit2", {64, 8, 193, 26})
                .caption(QStringLiteral("0"))
                .accessibleName("Flash address, hex");
    Label1 = MakeLabel(tab, "Label1", QStringLiteral("Len"), {8, 48, 41, 26});
    Edit1 = Make<QLineEdit>(tab, "Edit1", {64, 48, 193, 26})
                .caption(QStringLiteral("10"))
                .accessibleName("Byte count, hex");
    Label2 = MakeLabel(tab, "Label2", QStringLiteral("Sector"), {8, 88, 49, 26});
    Edit5 = Make<QLineEdit>(tab, "Edit5", {64, 88, 193, 26})
                .caption(QStringLiteral("0"))
                .accessibleName("Sector number");
    L_TX->setBuddy(Edit2);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit5);

    GroupBox2 =
        Make<QGroupBox>(tab, "GroupBox2", {272, 8, 145, 113}).accessibleName("Test and read");
    BitBtn4 = Make<QPushButton>(GroupBox2, "BitBtn4", {24, 16, 97, 26})
                  .caption(QStringLiteral("Test"))
                  .font(DesignFont(16, true))
                  .colour(QPalette::ButtonText, Qt::blue);
    BitBtn1 = Make<QPushButton>(GroupBox2, "BitBtn1", {24, 56, 97, 26})
                  .caption(QStringLiteral("Get"))
                  .font(DesignFont(16, true))
                  .colour(QPalette::ButtonText, Qt::blue);
    BitBtn5 = Make<QPushButton>(tab, "BitBtn5", {456, 24, 97, 26})
                  .caption(QStringLiteral("GetSector"))
                  .font(DesignFont(16, true))
                  .colour(QPalette::ButtonText, Qt::blue);
    BitBtn6 = Make<QPushButton>(tab, "BitBtn6", {456, 72, 97, 26})
                  .caption(QStringLiteral("ClrSector"))
                  .font(DesignFont(16, true))
                  .colour(QPalette::ButtonText, Qt::blue);
    GroupBox1 = Make<QGroupBox>(tab, "GroupBox1", {600, 8, 137, 105}).accessibleName("Write");
    BT_TX = Make<QPushButton>(GroupBox1, "BT_TX", {24, 23, 97, 26})
                .caption(QStringLiteral("TxStr"))
                .font(DesignFont(16, true))
                .colour(QPalette::ButtonText, Qt::blue);
    BitBtn2 = Make<QPushButton>(GroupBox1, "BitBtn2", {24, 63, 97, 26})
                  .caption(QStringLiteral("TxHEX"))
                  .font(DesignFont(16, true))
                  .colour(QPalette::ButtonText, Qt::blue);

    // A memo's lines each end in a line break, so the default text is one whole line.
    Memo1 = Make<QPlainTextEdit>(tab, "Memo1", {8, 128, 761, 169})
                .caption(QStringLiteral("Memo1\n"))
                .scrollBarAlwaysOn()
                .accessibleName("Data to write");
    // Made after the memo so that it lies over the memo's corner.
    BitBtn3 = Make<QPushButton>(tab, "BitBtn3", {712, 270, 33, 19})
                  .caption(QStringLiteral("Clr"))
                  .font(DesignFont(11, true))
                  .colour(QPalette::ButtonText, Qt::blue);

    onClick(BitBtn4, &TForm2::BitBtn4Click);
    onClick(BitBtn1, &TForm2::BitBtn1Click);
    onClick(BitBtn5, &TForm2::BitBtn5Click);
    onClick(BitBtn6, &TForm2::BitBtn6Click);
    onClick(BT_TX, &TForm2::BT_TXClick);
    onClick(BitBtn2, &TForm2::BitBtn2Click);
}
