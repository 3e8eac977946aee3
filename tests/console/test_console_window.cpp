// The console window: hidden at start, shown by the main window's hidden ">>>" button.
#include "console_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

// Checks the console as a window: how it is shown and hidden, its fixed frame and tabs, and its
// buttons' response to the keyboard. The console outlives a close, so text typed into it is still
// there when it is shown again. Only the keyboard test opens the port, since it really presses
// every command button.
TEST_F(ConsoleTest, HiddenButtonShowsTheConsoleAndClosingOnlyHidesIt) {
    EXPECT_FALSE(m_console->isVisible());
    ASSERT_EQ(m_main->BitBtn2->text(), QStringLiteral(">>>"));
    // isHidden looks at the button's own state; isVisible would be false anyway while the main
    // window is not shown.
    EXPECT_TRUE(m_main->BitBtn2->isHidden());

    m_main->show();
    click(m_main->BitBtn2);
    ASSERT_TRUE(m_console->isVisible());
    EXPECT_EQ(m_console->PageControl1->currentWidget(), m_console->TabSheet1);
    const QRect screen = m_console->screen()->availableGeometry();
    // Allows two pixels in all, across both axes, between the centres.
    EXPECT_LE((m_console->frameGeometry().center() - screen.center()).manhattanLength(), 2);

    m_console->Edit2->setText("1234");
    m_console->close();
    EXPECT_FALSE(m_console->isVisible());
    EXPECT_TRUE(m_main->isVisible());
    click(m_main->BitBtn2);
    // The second press meets a console already shown and must leave it so, not toggle it.
    click(m_main->BitBtn2);
    EXPECT_TRUE(m_console->isVisible());
    EXPECT_EQ(m_console->Edit2->text(), QStringLiteral("1234"));
}

TEST_F(ConsoleTest, WindowIsFixedSizeWithoutMaximizeAndHoldsThreeTabs) {
    EXPECT_EQ(m_console->windowTitle(), QStringLiteral("Form2"));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(m_console->minimumSize(), QSize(801, 351));
    EXPECT_EQ(m_console->maximumSize(), QSize(801, 351));
    EXPECT_FALSE(m_console->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(m_console->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    ASSERT_EQ(m_console->PageControl1->count(), 3);
    EXPECT_EQ(m_console->PageControl1->tabText(0), QStringLiteral("Flash"));
    EXPECT_EQ(m_console->PageControl1->tabText(1), QStringLiteral("EEP"));
    EXPECT_EQ(m_console->PageControl1->tabText(2), QStringLiteral("GPS"));
    EXPECT_TRUE(m_console->Edit3->text().isEmpty());
    EXPECT_TRUE(m_console->Edit4->text().isEmpty());
}

TEST_F(ConsoleTest, ReturnOrKeypadEnterClicksTheFocusedButtonOnEveryTab) {
    openPort();
    qsizetype tried = 0;
    for (int tab = 0; tab < m_console->PageControl1->count(); ++tab) {
        showConsoleTab(tab);
        const auto buttons = m_console->PageControl1->widget(tab)->findChildren<QPushButton *>();
        tried += buttons.size();
        for (QPushButton *button : buttons) {
            // A new spy for each button, so the count of 2 is one click for Return and one for
            // keypad Enter.
            const QSignalSpy clicks(button, &QPushButton::clicked);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(clicks.count(), 2) << button->objectName().toStdString();
        }
    }
    // The tabs' buttons must add up to all buttons of the window; one placed outside the tabs
    // would have escaped the loop and fails here.
    EXPECT_EQ(tried, m_console->findChildren<QPushButton *>().size());
}
