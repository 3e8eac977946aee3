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

#include <tuple>

namespace {

// Adds a whole line after the memo's last one, as a memo's Lines.Add does.
void addLine(QPlainTextEdit *memo, const std::string &line) {
    // A cursor made from the document, not the widget's own, so the line goes to the end wherever
    // the user's caret stands.
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    // The break follows the line, which leaves an empty last line for the next call to start on.
    QString text = fromLocaleBytes(line) + QLatin1Char('\n');
    // Text typed without a final Enter must not run into the new line: "abc" and "abc" with a
    // break both end up as "abc", the line and a break. An empty memo is at a block start and gets
    // no blank line.
    if (!cursor.atBlockStart())
        text.prepend(QLatin1Char('\n'));
    cursor.insertText(text);
    // Read after the insertion, since the added line can raise the maximum.
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

} // namespace

void TForm2::buildGpsTab() {
    QWidget *tab = TabSheet3;
    // No label stands beside this edit, so the accessible name is what tells a screen reader its
    // purpose.
    Edit6 = Make<QLineEdit>(tab, "Edit6", {8, 8, 761, 26})
                .caption(QStringLiteral("0"))
                .accessibleName("Sentence body");
    std::tie(Label3, Edit7) =
        MakeLabelledEdit(tab, {"Label3", "Lat", {10, 40, 41, 26}},
                         {"Edit7", {56, 40, 193, 26}, "2232.1234", "Latitude"});
    std::tie(Label4, Edit12) =
        MakeLabelledEdit(tab, {"Label4", "Long", {10, 72, 41, 26}},
                         {"Edit12", {56, 72, 193, 26}, "11404.1289", "Longitude"});
    std::tie(Label5, Edit8) = MakeLabelledEdit(tab, {"Label5", "Alt", {10, 104, 41, 26}},
                                               {"Edit8", {56, 104, 193, 26}, "0", "Altitude"});
    std::tie(Label6, Edit9) = MakeLabelledEdit(tab, {"Label6", "Head", {10, 136, 41, 26}},
                                               {"Edit9", {56, 136, 193, 26}, "0", "Heading"});
    std::tie(Label7, Edit10) = MakeLabelledEdit(tab, {"Label7", "Speed", {10, 168, 47, 26}},
                                                {"Edit10", {64, 168, 185, 26}, "0", "Speed"});
    std::tie(Label8, Edit11) = MakeLabelledEdit(tab, {"Label8", "IMEI", {290, 40, 41, 26}},
                                                {"Edit11", {336, 40, 193, 26}, "0", "IMEI"});
    std::tie(Label9, Edit13) = MakeLabelledEdit(tab, {"Label9", "Index", {290, 72, 41, 26}},
                                                {"Edit13", {336, 72, 193, 26}, "0", "Index"});

    BitBtn7 = Make<QPushButton>(tab, "BitBtn7", {336, 176, 75, 25}).caption(QStringLiteral("Text"));
    BitBtn8 = Make<QPushButton>(tab, "BitBtn8", {448, 176, 75, 25}).caption(QStringLiteral("Test"));
    BitBtn9 = Make<QPushButton>(tab, "BitBtn9", {576, 176, 73, 25}).caption(QStringLiteral("Add"));
    // The text ends in a break, so the first addLine starts on the empty last line and adds no
    // break of its own.
    Memo2 = Make<QPlainTextEdit>(tab, "Memo2", {8, 208, 761, 97})
                .caption(QStringLiteral("Memo2\n"))
                .scrollBarAlwaysOn()
                .accessibleName("Composed sentences");

    onClick(BitBtn7, &TForm2::BitBtn7Click);
    onClick(BitBtn8, &TForm2::BitBtn8Click);
}

// The text goes to FreeSentence as locale bytes, and addLine turns the result back for the memo.
void TForm2::BitBtn7Click() {
    addLine(Memo2, FreeSentence(toLocaleBytes(Edit6->text())));
}

// Takes the fields as they stand at the click, as text: nothing is checked or turned into a number
// before PositionReport gets it.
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
