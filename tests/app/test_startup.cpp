// Start-up from stored settings, the Open/Close button and the remembered options.
#include "fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/console/unit2.h"
#include "app/mainwindow/tcombobox.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace {
// Three pseudo-terminals stand in for the system's serial ports, so whatever start-up
// selects and opens is one of them.
class StartupTest : public MainWindowTest {
protected:
    // The base set-up runs first, so this list is the one in force when a test calls start(). It
    // is a callback, asked for the paths only when the window needs them.
    void SetUp() override {
        MainWindowTest::SetUp();
        SystemPortList = [this] {
            return std::vector<std::string>{ports[0].slavePath(), ports[1].slavePath(),
                                            ports[2].slavePath()};
        };
    }
    // Members, so the terminals stay open as long as the window may use them, and the lambda above
    // can reach them through this.
    PseudoTerminal ports[3];
};

TEST_F(StartupTest, FirstStartWithTheSystemListOpensTheFirstPortAt9600) {
    // The invalid QVariant means that no COM is stored, which selects the first port. A stored
    // "-1" would select none.
    start({{"AutoCOM", "1"}, {"COM", QVariant()}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    EXPECT_EQ(form->windowTitle(), "Kestrum V1.7");
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_FALSE(form->SelClock->isChecked());
    EXPECT_FALSE(form->SelHEX2ASC->isChecked());
    EXPECT_EQ(form->SelCOM->count(), 3);
    EXPECT_EQ(form->SelCOM->currentIndex(), 0);
    EXPECT_EQ(form->SelBPS->currentIndex(), 0);
    EXPECT_EQ(form->BitBtn1->text(), "Close");
    EXPECT_EQ(form->BT_TX->text(), "Tx(0)");
    EXPECT_TRUE(form->BT_TX->isEnabled());
    EXPECT_EQ(form->Comm1.CommName(), ports[0].slavePath());
    // Read from the terminal itself, so this shows what reached the line and not what the form
    // believes it set.
    const termios line = ports[0].lineSettings();
    EXPECT_EQ(cfgetospeed(&line), B9600);
    // CSIZE is a mask of several bits, so the masked value is compared; testing for CS8 as a flag
    // would not tell the sizes apart.
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(line.c_cflag & PARENB);
    EXPECT_FALSE(line.c_cflag & CSTOPB);
    EXPECT_FALSE(form->Timer1->isActive());  // no auto-send, no wake-ups
    EXPECT_FALSE(stored("Clock").isValid()); // an unchecked box was not written
}

TEST_F(StartupTest, WithoutAutoComTheListIsCom1ToCom64) {
    start();
    ASSERT_EQ(form->SelCOM->count(), 64);
    // The entry at index n is COM(n + 1), so index 9 is COM10.
    EXPECT_EQ(form->SelCOM->itemText(0), "COM1");
    EXPECT_EQ(form->SelCOM->itemText(9), "COM10");
    EXPECT_EQ(form->SelCOM->itemText(63), "COM64");
}

struct StoredPositions {
    // Stored list positions as text; an invalid QVariant means nothing is stored.
    QVariant com, bps;
    int comIndex, bpsIndex;
    // Expected even when no port opens, as the speed is set before the attempt.
    std::uint32_t baud;
};

class StoredPositionTest : public StartupTest,
                           public ::testing::WithParamInterface<StoredPositions> {};

// The two positions are judged separately: a missing port does not keep the stored speed from
// being selected.
TEST_P(StoredPositionTest, SelectsTheEntryOrTheFirstOrNone) {
    const StoredPositions c = GetParam();
    start({{"AutoCOM", "1"}, {"COM", c.com}, {"BPS", c.bps}});
    EXPECT_EQ(form->SelCOM->currentIndex(), c.comIndex);
    EXPECT_EQ(form->SelBPS->currentIndex(), c.bpsIndex);
    EXPECT_EQ(form->Comm1.BaudRate(), c.baud);
    EXPECT_EQ(form->BT_TX->text(), "Tx(0)");
    // Start-up still runs to its end without a port: the error is shown once and the count is
    // there, but nothing can be sent.
    if (c.comIndex < 0) {
        EXPECT_EQ(errors, QStringList{"Error opening serial port."});
        EXPECT_EQ(form->BitBtn1->text(), "Open");
        EXPECT_FALSE(form->BT_TX->isEnabled());
        EXPECT_EQ(form->Comm1.CommName(), "");
    } else {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
        EXPECT_EQ(form->BitBtn1->text(), "Close");
        // Indexing is valid only in this branch, where comIndex is 0 to 2.
        EXPECT_EQ(form->Comm1.CommName(), ports[c.comIndex].slavePath());
    }
}

// With three ports, positions 0 to 2 exist, so "3" falls back to 0, as does "16" for the speed,
// whose last tested position is 15. A sign is accepted ("+2" is 2), and text that is no number
// gives 0. Negative numbers select nothing: "-7" ends as -1, and a speed position of -1 leaves the
// rate at 0.
INSTANTIATE_TEST_SUITE_P(Settings, StoredPositionTest,
                         ::testing::Values(StoredPositions{QVariant(), QVariant(), 0, 0, 9600},
                                           StoredPositions{"2", "15", 2, 15, 115200},
                                           StoredPositions{"+2", "3", 2, 3, 38400},
                                           StoredPositions{"3", "16", 0, 0, 9600},
                                           StoredPositions{"x1", "abc", 0, 0, 9600},
                                           StoredPositions{"-1", "9", -1, 9, 2400},
                                           StoredPositions{"-7", "-1", -1, -1, 0}));

struct StoredOption {
    const char *name;
    // Compared with the store after start-up too, so it has to be the very value that was put in.
    QVariant value;
    bool checked;
};

class StoredOptionTest : public MainWindowTest,
                         public ::testing::WithParamInterface<StoredOption> {};

TEST_P(StoredOptionTest, OnlyExactlyOneChecksTheBox) {
    const StoredOption c = GetParam();
    start({{c.name, c.value}});
    const std::map<QString, QCheckBox *> boxes = {
        {"AutoCOM", form->CheckBox1}, {"Clock", form->SelClock}, {"HEX2ASCII", form->SelHEX2ASC}};
    // at() throws for a name that is not in the map, so a new row in the table needs its box added
    // here.
    EXPECT_EQ(boxes.at(c.name)->isChecked(), c.checked);
    EXPECT_EQ(stored(c.name), c.value); // only a real change writes, and "1" stays "1"
}

// The text is compared, not parsed: "01" and " 1" would both be 1 as numbers, yet leave the box
// unchecked.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredOptionTest,
    ::testing::Values(StoredOption{"Clock", "1", true}, StoredOption{"Clock", "true", false},
                      StoredOption{"Clock", "01", false}, StoredOption{"Clock", " 1", false},
                      StoredOption{"HEX2ASCII", "1", true}, StoredOption{"HEX2ASCII", "0", false},
                      StoredOption{"AutoCOM", "1", true}, StoredOption{"AutoCOM", "yes", false}));

struct BrokenSetting {
    const char *name;
    QVariant value;
    QString message;
    QString txCaption; // "Tx" when start-up ended before the count was shown
};

class BrokenSettingTest : public MainWindowTest,
                          public ::testing::WithParamInterface<BrokenSetting> {};

// The failure must not escape start(): the window exists afterwards, closed, with one message
// shown.
TEST_P(BrokenSettingTest, EndsStartUpAtThatStepAndShowsWhy) {
    const BrokenSetting c = GetParam();
    start({{c.name, c.value}});
    EXPECT_EQ(errors, QStringList{c.message});
    EXPECT_EQ(form->BitBtn1->text(), "Open");
    EXPECT_FALSE(form->BT_TX->isEnabled());
    EXPECT_EQ(form->BT_TX->text(), c.txCaption);
}

// The first three rows fail while settings are being read, before the caption gets its count.
// 9999999999 is above 2147483647, the largest 32-bit integer, so it is an error and not a fallback
// to the first port. "-1" is a valid number: start-up goes on, shows Tx(0) and fails only at
// opening.
INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenSettingTest,
    ::testing::Values(
        BrokenSetting{"Clock", QStringList{"1", "2"}, "Invalid data type for 'Clock'", "Tx"},
        BrokenSetting{"AutoCOM", QPoint(1, 2), "Invalid data type for 'AutoCOM'", "Tx"},
        BrokenSetting{"COM", "9999999999", "'9999999999' is not a valid integer value.", "Tx"},
        BrokenSetting{"COM", "-1", "Error opening serial port.", "Tx(0)"}));

TEST_F(MainWindowTest, AWrongTypeBeforeThePortListLeavesTheDesignedWindow) {
    start({{"AutoCOM", QStringList{"1", "2"}}});
    // The title and the 32 entries are what the window has before start-up changes them; a normal
    // start shows V1.7 and 64 entries.
    EXPECT_EQ(form->windowTitle(), "Kestrum V1.0");
    EXPECT_EQ(form->SelCOM->count(), 32);
}

TEST_F(MainWindowTest, OpenAndCloseStoreBothPositions) {
    start();
    PseudoTerminal pty;
    // Chosen before openOn(), since the speed is taken when the port opens. Position 13 is 38400,
    // as position 3 is in the table above, so only the stored position tells which entry was
    // chosen.
    form->SelBPS->setCurrentIndex(13);
    openOn(pty);
    EXPECT_TRUE(form->BT_TX->isEnabled());
    // Ports are stored by position too; the terminal is the last entry of the list.
    EXPECT_EQ(stored("COM"), QString::number(form->SelCOM->count() - 1));
    EXPECT_EQ(stored("BPS"), "13");
    const termios line = pty.lineSettings();
    EXPECT_EQ(cfgetospeed(&line), B38400);

    form->SelBPS->setCurrentIndex(15); // taken at the next Open; stored at this Close
    click(form->BitBtn1);
    EXPECT_EQ(form->BitBtn1->text(), "Open");
    EXPECT_FALSE(form->BT_TX->isEnabled());
    EXPECT_FALSE(form->Comm1.isOpen());
    EXPECT_EQ(stored("BPS"), "15");
}

TEST_F(MainWindowTest, AFailedOpenStaysClosedAndStoresNothing) {
    start({{"BPS", "4"}});
    // With no port selected, start-up has already reported a failed open. That message is dropped
    // so that only the click's own error is compared.
    errors.clear();
    form->SelCOM->addItem("/nonexistent/tty");
    form->SelCOM->setCurrentIndex(form->SelCOM->count() - 1);
    form->SelBPS->setCurrentIndex(12);
    click(form->BitBtn1);
    EXPECT_EQ(errors, QStringList{"Error opening serial port."});
    EXPECT_EQ(form->BitBtn1->text(), "Open");
    EXPECT_FALSE(form->BT_TX->isEnabled());
    // Both stored positions are still those from before the click: they are written after a
    // successful open, not before the attempt.
    EXPECT_EQ(stored("COM"), "-1");
    EXPECT_EQ(stored("BPS"), "4");
    // The port object does keep the name and speed of the failed attempt; position 12 is 19200.
    EXPECT_EQ(form->Comm1.CommName(), "/nonexistent/tty");
    EXPECT_EQ(form->Comm1.BaudRate(), 19200u);

    PseudoTerminal pty; // choosing again works
    openOn(pty);
}

TEST_F(MainWindowTest, OptionBoxesStoreEveryChangeAndOnlyChanges) {
    start();
    const std::vector<std::pair<QCheckBox *, QString>> boxes = {
        {form->CheckBox1, "AutoCOM"}, {form->SelClock, "Clock"}, {form->SelHEX2ASC, "HEX2ASCII"}};
    for (const auto &[box, name] : boxes) {
        // The boxes start unchecked, so the first click stores "1" and the second "0".
        click(box);
        EXPECT_EQ(stored(name), "1") << name.toStdString();
        click(box);
        EXPECT_EQ(stored(name), "0") << name.toStdString();
        box->setChecked(false); // no change, no write
        EXPECT_EQ(stored(name), "0");
    }
    EXPECT_EQ(form->SelCOM->count(), 64); // AutoCOM counts from the next start
}

TEST_F(MainWindowTest, DoubleClickAddsTheNoticeOnce) {
    start();
    const QString expected =
        "Kestrum V1.7   Kestrum serial terminal for GPS trackers - support@brindlemoor.example";
    const QPoint freeSurface(78, 150); // between the left column and the receive pane
    // Guards the coordinates: if a control ever covers this point, the test stops here instead of
    // double-clicking that control.
    ASSERT_EQ(form->childAt(freeSurface), nullptr);
    QTest::mouseDClick(form.get(), Qt::LeftButton, {}, freeSurface);
    EXPECT_EQ(form->windowTitle(), expected);
    // A second double click must not append the notice again.
    QTest::mouseDClick(form.get(), Qt::LeftButton, {}, freeSurface);
    EXPECT_EQ(form->windowTitle(), expected);
}

TEST_F(MainWindowTest, DoubleClickOnALabelOrADisabledButtonLeavesTheCaption) {
    start();
    ASSERT_FALSE(form->BT_TX->isEnabled());
    // A label ignores mouse events and Qt then offers them to the parent, so these double clicks
    // can reach the form, which must tell them from clicks on its own surface. The list's type is
    // spelled out because labels and buttons have no common type to deduce.
    for (QWidget *control : std::initializer_list<QWidget *>{form->L_TX, form->L_ATX, form->L_TX_MS,
                                                             form->RxByteCnt, form->BT_TX}) {
        QTest::mouseDClick(control, Qt::LeftButton);
        EXPECT_EQ(form->windowTitle(), "Kestrum V1.7") << control->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, ReturnOrKeypadEnterClicksTheFocusedButtonAndBreaksALineInTheTransmitPane) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    const std::initializer_list<QPushButton *> buttons = {
        form->BitBtn1, form->BT_TX, form->BT_CLR_RX, form->BT_CLR_TX, form->BT_Save};
    for (QPushButton *button : buttons) {
        // Made anew for each button, so the count of 2 is one click per key.
        const QSignalSpy clicks(button, &QPushButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        // Qt has separate key codes for the main Return and the keypad's Enter, so both are tried.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(clicks.count(), 2) << button->objectName().toStdString();
    }
    // BitBtn1 toggles the port: Return closed it and Enter opened it again, so the buttons after
    // it were tried with the port open.
    EXPECT_EQ(form->BitBtn1->text(), "Close"); // closed and opened again

    // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (QPushButton *button : buttons)
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    form->WINTx->setFocus();
    QTest::keyClick(form->WINTx, Qt::Key_Return);
    QTest::keyClick(form->WINTx, Qt::Key_Enter, Qt::KeypadModifier);
    // An empty document has one block, and each of the two keys adds another.
    EXPECT_EQ(form->WINTx->blockCount(), 3);
    // No button may act as a default button while the pane has the focus.
    for (const auto &spy : clicks)
        EXPECT_EQ(spy->count(), 0);
}

TEST_F(MainWindowTest, TheHiddenButtonShowsTheConsole) {
    start();
    EXPECT_TRUE(form->BitBtn2->isHidden());
    // The global pointer and the form's accessor must name the same console.
    ASSERT_EQ(Form2, &form->console());
    EXPECT_FALSE(form->console().isVisible()); // made hidden at start-up
    // Called directly, because a hidden button cannot be clicked by the user.
    form->BitBtn2Click();
    EXPECT_TRUE(form->console().isVisible());
}

} // namespace
