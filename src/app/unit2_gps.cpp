// The console's "GPS" tab: position sentences composed into Memo2, never sent.
#include "unit2.h"

#include "sentence.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// Adds a whole line after the memo's last one, as a memo's Lines.Add does.
void addLine(QPlainTextEdit *memo, const std::string &line) {
    // A separate cursor on the document puts the line at the end, wherever the user's caret or
    // selection is.
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    QString text = QString::fromLocal8Bit(line) + QLatin1Char('\n');
    // Each added line ends with a break, so the next one normally finds the cursor at the start of
    // an empty block. If the memo ends in "abc" without a break, one is put in front and the new
    // line does not run on from it. An empty memo gets no blank line at the top.
    if (!cursor.atBlockStart())
        text.prepend(QLatin1Char('\n'));
    cursor.insertText(text);
    // Scrolls after the insertion, when the bar's maximum already counts the new line.
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

} // namespace

void TForm2::buildGpsTab() {
    QWidget *tab = TabSheet3;
    // Keyboard focus moves through the fields in the order they are made, so reordering these
    // calls changes the tab order.
    Edit6 = makeEdit(tab, "Edit6", QStringLiteral("0"), QStringLiteral("Sentence body"),
                     QRect(8, 8, 761, 26));
    Label3 = makeLabel(tab, "Label3", QStringLiteral("Lat"), QRect(10, 40, 41, 26));
    Edit7 = makeEdit(tab, "Edit7", QStringLiteral("2232.1234"), QStringLiteral("Latitude"),
                     QRect(56, 40, 193, 26));
    Label4 = makeLabel(tab, "Label4", QStringLiteral("Long"), QRect(10, 72, 41, 26));
    Edit12 = makeEdit(tab, "Edit12", QStringLiteral("11404.1289"), QStringLiteral("Longitude"),
                      QRect(56, 72, 193, 26));
    Label5 = makeLabel(tab, "Label5", QStringLiteral("Alt"), QRect(10, 104, 41, 26));
    Edit8 = makeEdit(tab, "Edit8", QStringLiteral("0"), QStringLiteral("Altitude"),
                     QRect(56, 104, 193, 26));
    Label6 = makeLabel(tab, "Label6", QStringLiteral("Head"), QRect(10, 136, 41, 26));
    Edit9 = makeEdit(tab, "Edit9", QStringLiteral("0"), QStringLiteral("Heading"),
                     QRect(56, 136, 193, 26));
    Label7 = makeLabel(tab, "Label7", QStringLiteral("Speed"), QRect(10, 168, 47, 26));
    Edit10 = makeEdit(tab, "Edit10", QStringLiteral("0"), QStringLiteral("Speed"),
                      QRect(64, 168, 185, 26));
    Label8 = makeLabel(tab, "Label8", QStringLiteral("IMEI"), QRect(290, 40, 41, 26));
    Edit11 = makeEdit(tab, "Edit11", QStringLiteral("0"), QStringLiteral("IMEI"),
                      QRect(336, 40, 193, 26));
    Label9 = makeLabel(tab, "Label9", QStringLiteral("Index"), QRect(290, 72, 41, 26));
    Edit13 = makeEdit(tab, "Edit13", QStringLiteral("0"), QStringLiteral("Index"),
                      QRect(336, 72, 193, 26));
    // The buddies come after all the fields, because each call needs a field that already exists.
    // The captions have no shortcut letter, so the link serves to name the field for assistive
    // tools.
    Label3->setBuddy(Edit7);
    Label4->setBuddy(Edit12);
    Label5->setBuddy(Edit8);
    Label6->setBuddy(Edit9);
    Label7->setBuddy(Edit10);
    Label8->setBuddy(Edit11);
    Label9->setBuddy(Edit13);

    BitBtn7 = makeButton(tab, "BitBtn7", QStringLiteral("Text"), QRect(336, 176, 75, 25));
    BitBtn8 = makeButton(tab, "BitBtn8", QStringLiteral("Test"), QRect(448, 176, 75, 25));
    BitBtn9 = makeButton(tab, "BitBtn9", QStringLiteral("Add"), QRect(576, 176, 73, 25));
    Memo2 = makeMemo(tab, "Memo2", QStringLiteral("Memo2"), QStringLiteral("Composed sentences"),
                     QRect(8, 208, 761, 97));

    onClick(BitBtn7, &TForm2::BitBtn7Click);
    onClick(BitBtn8, &TForm2::BitBtn8Click);
}

void TForm2::BitBtn7Click() {
    // Uses the sentence body alone; the position fields play no part here.
    addLine(Memo2, FreeSentence(textBytes(Edit6->text())));
}

void TForm2::BitBtn8Click() {
    // The field texts are handed on without any number parsing or range check here, so an empty or
    // odd entry is left to the functions called.
    PositionFields fields;
    fields.imei = textBytes(Edit11->text());
    fields.latitude = textBytes(Edit7->text());
    // The edit numbers do not follow the order of the fields: longitude is in Edit12 and altitude
    // in Edit8.
    fields.longitude = textBytes(Edit12->text());
    fields.altitude = textBytes(Edit8->text());
    fields.heading = textBytes(Edit9->text());
    fields.speed = textBytes(Edit10->text());
    // Both buttons add to the same memo, so reports and free sentences stand in the order of the
    // clicks.
    addLine(Memo2, PositionReport(fields));
}
