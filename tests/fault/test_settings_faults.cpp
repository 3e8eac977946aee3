// Settings that cannot be written or hold values of the wrong type: the window goes on working.
#include "app/kit/settingsstore.h"
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"
#include "fault_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <fstream>

namespace {
QString storeFile() {
    return SettingsStore().fileName();
}

// Root ignores permission bits, so the folder is made unwritable by a file in its place.
class UnwritableStoreTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        start();
        openOn(pty);
        errors.clear();
        m_folder = QFileInfo(storeFile()).absolutePath();
        ASSERT_TRUE(QDir(m_folder).removeRecursively());
        std::ofstream(m_folder.toStdString()) << "not a folder";
    }
    void makeWritable() { ASSERT_TRUE(QFile::remove(m_folder)); }
    PseudoTerminal pty;

private:
    QString m_folder;
};

TEST_F(UnwritableStoreTest, AnOptionThatCannotBeStoredStaysAsClicked) {
    const std::vector<std::pair<QCheckBox *, QString>> boxes = {
        {form->CheckBox1, "AutoCOM"}, {form->SelClock, "Clock"}, {form->SelHEX2ASC, "HEX2ASCII"}};
    for (const auto &[box, name] : boxes) {
        errors.clear();
        click(box);
        EXPECT_EQ(errors, QStringList{"Failed to set data for '" + name + "'"});
        EXPECT_TRUE(box->isChecked()) << name.toStdString();
    }
    makeWritable();
    click(form->SelClock);
    EXPECT_FALSE(form->SelClock->isChecked());
    EXPECT_EQ(stored("Clock"), "0");
}

TEST_F(UnwritableStoreTest, CloseAndOpenHappenAndTheStreamGoesOnWhenThePortCannotBeStored) {
    click(form->BitBtn1);
    EXPECT_EQ(form->BitBtn1->text(), "Open");
    click(form->BitBtn1);
    EXPECT_EQ(form->BitBtn1->text(), "Close");
    // Each press stops at its first write: "BPS" is not tried once "COM" failed.
    EXPECT_EQ(errors,
              (QStringList{"Failed to set data for 'COM'", "Failed to set data for 'COM'"}));
    const std::string fix = "$GPRMC,092751.000,A,5321.6802,N,00630.3371,W*77\r\n";
    pty.send(fix);
    EXPECT_TRUE(waitForPane(fix));
    makeWritable();
    click(form->BitBtn1);
    EXPECT_EQ(stored("COM"), QString::number(form->SelCOM->currentIndex()));
    EXPECT_EQ(stored("BPS"), QString::number(form->SelBPS->currentIndex()));
}

// Garbled while the window runs: a garbled store at start-up would select COM1, a real port.
TEST_F(FaultTest, EveryOptionChangeIsStoredWithoutAFailureOnceTheStoreIsGarbled) {
    start();
    errors.clear(); // no port selected: the start-up box is not this test's
    std::ofstream(storeFile().toStdString(), std::ios::binary | std::ios::trunc)
        << "\x01\x02\xff garbage [[[\nClock=1\n\x7f\x80\n";
    for (QCheckBox *box : {form->CheckBox1, form->SelClock, form->SelHEX2ASC})
        click(box);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    EXPECT_EQ(stored("AutoCOM"), "1");
    EXPECT_EQ(stored("Clock"), "1");
    EXPECT_EQ(stored("HEX2ASCII"), "1");
}

struct WrongType {
    const char *name;
    const char *line; // as it stands in the settings file
    QString message;
};

class WrongTypeTest : public FaultTest, public ::testing::WithParamInterface<WrongType> {};

TEST_P(WrongTypeTest, EndsStartUpThereAndTheWindowStillReceives) {
    PseudoTerminal pty;
    SystemPortList = [&pty] { return std::vector<std::string>{pty.slavePath()}; };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(storeFile()).absolutePath()));
    {
        std::ofstream file(storeFile().toStdString(), std::ios::binary | std::ios::trunc);
        file << "[General]\nAutoCOM=1\nCOM=0\n" << GetParam().line << "\n";
        ASSERT_TRUE(file.good());
    }
    form = std::make_unique<TForm1>();
    form->show();
    EXPECT_EQ(errors, QStringList{GetParam().message});
    EXPECT_EQ(form->BitBtn1->text(), "Open");

    errors.clear();
    openOn(pty);
    const std::string fix = "$GPGGA,092751.000,5321.6802,N,00630.3371,W,1,8,1.03,61.7,M*73\r\n";
    pty.send(fix);
    EXPECT_TRUE(waitForPane(fix));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WrongTypeTest,
    ::testing::Values(
        // A number, as another program might have stored it.
        WrongType{"Number", "Clock=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\x1)",
                  "Invalid data type for 'Clock'"},
        WrongType{"ByteArray", "COM=@ByteArray(0)", "Invalid data type for 'COM'"},
        WrongType{"Rect", "BPS=@Rect(1 2 3 4)", "Invalid data type for 'BPS'"},
        WrongType{"List", "HEX2ASCII=1,", "Invalid data type for 'HEX2ASCII'"},
        WrongType{"Unreadable", "COM=@Invalid()", "Invalid data type for 'COM'"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
