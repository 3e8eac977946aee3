// Find in the receive pane: text and hex matches across wrapped rows, stepping with wrap-around,
// the count while text arrives, and a pane emptied at its bound.
#include "app/find/findwindow.h"
#include "app/pane/rxpane.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Puts text into a narrow receive pane and searches it through the find window's fields, then
// compares the pane's selection with the count and status labels. Setting the pattern counts at
// once; stepping then selects a match in the pane. Text that arrives later is counted with a
// delay, so those checks wait for the label.
class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        pane.resize(200, 120); // a few dozen cells a row: the matches below cross row ends
        pane.show();
        find.show();
    }
    [[nodiscard]] std::string selected() const { return pane.selectedText(); }

    // Declared before the find window, which holds a reference to it and so must be destroyed
    // first.
    RxPane pane;
    FindWindow find{pane};
};

TEST_F(FindTest, TextStepsBothWaysWithWrapAroundAndSelectsEachMatch) {
    std::string text;
    // Each round adds 37 + 13 + 29 = 79 characters, so the matches start at 37, 116 and 195.
    for (int i = 0; i < 3; ++i)
        text += std::string(37, '.') + "$GPGGA,09272" + std::to_string(i) + std::string(29, '-');
    pane.setText(text);
    ASSERT_GT(pane.rowCount(), 6u);
    const std::size_t first = text.find("$GPGGA");
    EXPECT_NE(pane.characterRect(first).top(), pane.characterRect(first + 12).top())
        << "the fixture must put a match across a row end";

    // Small letters find the capitals while the case box is off; ticking it below leaves no match
    // for the same pattern.
    find.m_pattern->setText(QStringLiteral("$gpgga,0927"));
    EXPECT_EQ(find.m_count->text(), QStringLiteral("3 matches"));
    find.findNext();
    EXPECT_EQ(pane.selectionStart(), first);
    EXPECT_EQ(selected(), "$GPGGA,0927");
    EXPECT_EQ(find.m_count->text(), QStringLiteral("Match 1 of 3"));
    find.findNext();
    find.findNext();
    EXPECT_EQ(find.m_count->text(), QStringLiteral("Match 3 of 3"));
    // A fourth step from the third and last match wraps to the first; the step back then wraps the
    // other way.
    find.findNext();
    EXPECT_EQ(find.m_count->text(), QStringLiteral("Match 1 of 3"));
    EXPECT_EQ(find.m_status->text(), QStringLiteral("Went on from the start."));
    find.findPrevious();
    EXPECT_EQ(find.m_count->text(), QStringLiteral("Match 3 of 3"));
    EXPECT_EQ(find.m_status->text(), QStringLiteral("Went on from the end."));

    find.m_matchCase->setChecked(true);
    EXPECT_EQ(find.m_count->text(), QStringLiteral("No match"));
    EXPECT_FALSE(find.m_next->isEnabled());
}

TEST_F(FindTest, HexFindsTheBytesAndTheirHexRenderingAndSaysWhatIsNotHex) {
    // Holds CR LF $ once as bytes and once written out as 0D 0A 24, so one hex pattern has two
    // matches of different length, 3 and 8 characters.
    pane.setText("OK\r\n$GPRMC 4F 4B 0D 0A 24 47 ");
    find.m_hex->setChecked(true);
    EXPECT_FALSE(find.m_matchCase->isEnabled());
    find.m_pattern->setText(QStringLiteral("0d 0a 24"));
    EXPECT_EQ(find.m_count->text(), QStringLiteral("2 matches"));
    find.findNext();
    EXPECT_EQ(selected(), "\r\n$");
    find.findNext();
    EXPECT_EQ(selected(), "0D 0A 24");
    // A half byte is refused here, not filled up as in the transmit text.
    find.m_pattern->setText(QStringLiteral("0D0"));
    EXPECT_EQ(find.m_count->text(),
              QStringLiteral("Not hex bytes: pairs of hex digits such as 0D 0A 24."));
}

TEST_F(FindTest, CountsWhatArrivesAndSaysWhenThePaneWasEmptiedAtItsBound) {
    pane.setText("$GPGGA first\r\n");
    find.m_pattern->setText(QStringLiteral("$GPGGA"));
    find.findNext();
    ASSERT_EQ(find.m_count->text(), QStringLiteral("Match 1 of 1"));
    pane.appendText("$GPGGA second\r\n");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return find.m_count->text() == QStringLiteral("Match 1 of 2"); }));

    // Emptied at the bound while the first match was selected, then more text came.
    pane.clear();
    // The old match position means nothing in the new text, so the count names no current match
    // until the next step.
    pane.appendText("noise $GPGGA third\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find.m_count->text() == QStringLiteral("1 match"); }));
    EXPECT_TRUE(
        find.m_status->text().startsWith(QStringLiteral("The pane was emptied at its bound")))
        << find.m_status->text().toStdString();
    find.findNext();
    // Six characters, the word noise and a space, stand before the match.
    EXPECT_EQ(pane.selectionStart(), 6u);
    EXPECT_EQ(find.m_count->text(), QStringLiteral("Match 1 of 1"));
}

} // namespace
