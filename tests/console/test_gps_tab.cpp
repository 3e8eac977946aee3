// The GPS tab: sentences added to Memo2, nothing written to the port.
#include "console_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

// One row stands for one click on the tab: prepare edits the form, button is pressed, and line is
// the sentence that must appear in Memo2.
struct SentenceCase {
    const char *name;
    std::function<void(TForm2 &)> prepare;
    // A pointer to member, because the table is built before there is a form whose button it could
    // point to.
    QPushButton *TForm2::*button;
    const char *line;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SentenceCase; a failure then shows the row's name instead of raw bytes.
void PrintTo(const SentenceCase &c, std::ostream *os) {
    *os << c.name;
}

const SentenceCase kSentenceCases[] = {
    {"ReportWithDefaults", [](TForm2 &) {}, &TForm2::BitBtn8,
     "$FRCMD,0,_SendMessage,,2232.1234,N,11404.1289,E,0,0,0,180209,101000.00,1,SosButton=1*22"},
    {"ReportPutsSpeedBeforeHeading",
     [](TForm2 &f) {
         // Four different values expose a swap: after E the sentence takes Edit8, Edit10 and Edit9
         // in that order, giving 35,12,270, while Edit11 follows $FRCMD.
         f.Edit11->setText("864");
         f.Edit8->setText("35");
         f.Edit10->setText("12");
         f.Edit9->setText("270");
     },
     &TForm2::BitBtn8,
     "$FRCMD,864,_SendMessage,,2232.1234,N,11404.1289,E,35,12,270,180209,101000.00,1,SosButton=1*"
     "28"},
    {"ReportWithEveryFieldEmpty",
     [](TForm2 &f) {
         // Empty edits leave empty fields with their commas in place; N, E and the text from
         // 180209 on stay, as they come from none of these edits.
         for (QLineEdit *edit : {f.Edit7, f.Edit12, f.Edit8, f.Edit9, f.Edit10, f.Edit11})
             edit->clear();
     },
     &TForm2::BitBtn8, "$FRCMD,,_SendMessage,,,N,,E,,,,180209,101000.00,1,SosButton=1*15"},
    {"TextWithDefault", [](TForm2 &) {}, &TForm2::BitBtn7, "$0*30"},
    {"TextABC", [](TForm2 &f) { f.Edit6->setText("ABC"); }, &TForm2::BitBtn7, "$ABC*40"},
    {"TextEmpty", [](TForm2 &f) { f.Edit6->clear(); }, &TForm2::BitBtn7, "$*00"},
    {"TextStarCounts", [](TForm2 &f) { f.Edit6->setText("A*B"); }, &TForm2::BitBtn7, "$A*B*29"},
};

class Sentence : public ConsoleTest, public ::testing::WithParamInterface<SentenceCase> {};

} // namespace

TEST_P(Sentence, IsAddedAsMemo2sNewLastLineAndNeverSent) {
    // The port is open so that a stray write would reach the line, where expectNothingWritten can
    // notice it.
    openPort();
    showConsoleTab(2);
    GetParam().prepare(*m_console);
    // The member access binds before the .* operator, so the row's pointer is read first and then
    // applied to this test's form.
    click((*m_console).*GetParam().button);
    EXPECT_EQ(m_console->Memo2->toPlainText(),
              QStringLiteral("Memo2\n") + QString::fromLatin1(GetParam().line) + '\n');
    // Sending a device frame sets this countdown and starts Timer1, so zero and a sleeping timer
    // show that the click did not go through the frame path.
    EXPECT_EQ(m_console->baudRestoreCountdown(), 0);
    EXPECT_FALSE(m_console->Timer1.isActive());
    expectNothingWritten();
}

// The row names become parts of test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(WorkedSentences, Sentence, ::testing::ValuesIn(kSentenceCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, SentencesFollowOneAnotherAndAnEditedLastLine) {
    showConsoleTab(2);
    click(m_console->BitBtn7);
    click(m_console->BitBtn7);
    EXPECT_EQ(m_console->Memo2->toPlainText(), "Memo2\n$0*30\n$0*30\n");
    // A last line without its line break gets one before the new line, as a memo's Add does.
    m_console->Memo2->setPlainText("typed");
    click(m_console->BitBtn7);
    EXPECT_EQ(m_console->Memo2->toPlainText(), "typed\n$0*30\n");
}

TEST_F(ConsoleTest, AddAndIndexDoNothing) {
    showConsoleTab(2);
    // A value other than the default, so that any effect of Edit13 on the sentence below would
    // show.
    m_console->Edit13->setText("5");
    click(m_console->BitBtn9);
    EXPECT_EQ(m_console->Memo2->toPlainText(), "Memo2\n");
    click(m_console->BitBtn8);
    // The two digits are the XOR of the characters between $ and the last star, so an unchanged 22
    // also speaks for the body before it.
    EXPECT_TRUE(m_console->Memo2->toPlainText().endsWith("SosButton=1*22\n"));
}
