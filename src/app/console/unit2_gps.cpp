// The console's "GPS" tab: position sentences composed into Memo2, never sent.
#include "app/console/unit2.h"

#include "app/kit/controlkit.h"
#include "app/kit/localetext.h"
#include "core/sentence.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// Adds a whole line after the memo's last one, as a memo's Lines.Add does.
void addLine(QPlainTextEdit *memo, const std::string &line) {
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    QString text = fromLocaleBytes(line) + QLatin1Char('\n');
    if (!cursor.atBlockStart())
        text.prepend(QLatin1Char('\n'));
    cursor.insertText(text);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

} // namespace

void TForm2::buildGpsTab() {
    QWidget *tab = TabSheet3;
    Edit6 = Make<QLineEdit>(tab, "Edit6", {8, 8, 761, 26})
                .caption(QStringLiteral("0"))
                .accessibleName("Sentence body");
    Label3 = MakeLabel(tab, "Label3", QStringLiteral("Lat"), {10, 40, 41, 26});
    Edit7 = Make<QLineEdit>(tab, "Edit7", {56, 40, 193, 26})
                .caption(QStringLiteral("2232.1234"))
                .accessibleName("Latitude");
    Label4 = MakeLabel(tab, "Label4", QStringLiteral("Long"), {10, 72, 41, 26});
    Edit12 = Make<QLineEdit>(tab, "Edit12", {56, 72, 193, 26})
                 .caption(QStringLiteral("11404.1289"))
                 .accessibleName("Longitude");
    Label5 = MakeLabel(tab, "Label5", QStringLiteral("Alt"), {10, 104, 41, 26});
    Edit8 = Make<QLineEdit>(tab, "Edit8", {56, 104, 193, 26})
                .caption(QStringLiteral("0"))
                .accessibleName("Altitude");
    Label6 = MakeLabel(tab, "Label6", QStringLiteral("Head"), {10, 136, 41, 26});
    Edit9 = Make<QLineEdit>(tab, "Edit9", {56, 136, 193, 26})
                .caption(QStringLiteral("0"))
                .accessibleName("Heading");
    Label7 = MakeLabel(tab, "Label7", QStringLiteral("Speed"), {10, 168, 47, 26});
    Edit10 = Make<QLineEdit>(tab, "Edit10", {64, 168, 185, 26})
                 .caption(QStringLiteral("0"))
                 .accessibleName("Speed");
    Label8 = MakeLabel(tab, "Label8", QStringLiteral("IMEI"), {290, 40, 41, 26});
    Edit11 = Make<QLineEdit>(tab, "Edit11", {336, 40, 193, 26})
                 .caption(QStringLiteral("0"))
                 .accessibleName("IMEI");
    Label9 = MakeLabel(tab, "Label9", QStringLiteral("Index"), {290, 72, 41, 26});
    Edit13 = Make<QLineEdit>(tab, "Edit13", {336, 72, 193, 26})
                 .caption(QStringLiteral("0"))
                 .accessibleName("Index");
    Label3->setBuddy(Edit7);
    Label4->setBuddy(Edit12);
    Label5->setBuddy(Edit8);
    Label6->setBuddy(Edit9);
    Label7->setBuddy(Edit10);
    Label8->setBuddy(Edit11);
    Label9->setBuddy(Edit13);

    BitBtn7 = Make<QPushButton>(tab, "BitBtn7", {336, 176, 75, 25}).caption(QStringLiteral("Text"));
    BitBtn8 = Make<QPushButton>(tab, "BitBtn8", {448, 176, 75, 25}).caption(QStringLiteral("Test"));
    BitBtn9 = Make<QPushButton>(tab, "BitBtn9", {576, 176, 73, 25}).caption(QStringLiteral("Add"));
    Memo2 = Make<QPlainTextEdit>(tab, "Memo2", {8, 208, 761, 97})
                .caption(QStringLiteral("Memo2\n"))
                .scrollBarAlwaysOn()
                .accessibleName("Composed sentences");

    onClick(BitBtn7, &TForm2::BitBtn7Click);
    onClick(BitBtn8, &TForm2::BitBtn8Click);
}

void TForm2::BitBtn7Click() {
    addLine(Memo2, FreeSentence(toLocaleBytes(Edit6->text())));
}

void TForm2::BitBtn8Click() {
    PositionFields fields;
    fields.imei = toLocaleBytes(Edit11->text());
    fields.latitude = toLocaleBytes(Edit7->text());
    fields.longitude = toLocaleBytes(Edit12->text());
    fields.altitude = toLocaleBytes(Edit8->text());
    fields.heading = toLocaleBytes(Edit9->text());
    fields.speed = toLocaleBytes(Edit10->text());
    addLine(Memo2, PositionReport(fields));
}
