// Ports that appear while the window runs: appended to the system's list, nothing else moves;
// and the watch that notices them.
#include "app/kit/portwatch.h"
#include "app/mainwindow/tcombobox.h"
#include "fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Drives the port list of a started main window through a replaceable system list, then tests the
// watch by itself. SystemPortList reads the fixture's vector, so start() fills the combo box from
// it, and systemChanges() replaces the vector and emits the watch's signal as if a device had come
// or gone. The tests then compare the entries and the selection. The last test needs no window: a
// PortWatch observes a temporary folder in which a file is made and removed.
class PortListGrowsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SystemPortList = [this] { return system; };
    }
    void systemChanges(std::vector<std::string> now) {
        system = std::move(now);
        PortWatch *watch = form->findChild<PortWatch *>();
        ASSERT_NE(watch, nullptr);
        // The signal carries no list: the slot asks SystemPortList again, so the vector has to be
        // replaced before this.
        emit watch->changed();
    }
    [[nodiscard]] QStringList entries() const {
        QStringList names;
        for (int i = 0; i < form->SelCOM->count(); ++i)
            names << form->SelCOM->itemText(i);
        return names;
    }
    std::vector<std::string> system;
};

TEST_F(PortListGrowsTest, NewPortsGoAtTheEndAndNothingElseMoves) {
    system = {"ttyS0", "ttyUSB0"};
    // COM holds a position, not a name: "1" selects the second entry, ttyUSB0.
    start({{"AutoCOM", "1"}, {"COM", "1"}});
    ASSERT_EQ(form->SelCOM->currentText(), "ttyUSB0");
    // ttyUSB0 was pulled out; ttyACM0 sorts first in the system's order but comes last here.
    systemChanges({"ttyACM0", "ttyS0", "ttyUSB1"});
    EXPECT_EQ(entries(), (QStringList{"ttyS0", "ttyUSB0", "ttyACM0", "ttyUSB1"}));
    EXPECT_EQ(form->SelCOM->currentIndex(), 1);
    systemChanges({"ttyACM0", "ttyS0", "ttyUSB0", "ttyUSB1"}); // plugged in again: known
    EXPECT_EQ(entries().size(), 4);
    EXPECT_EQ(form->SelCOM->currentIndex(), 1);
}

TEST_F(PortListGrowsTest, AnEmptyListGainsAPortAndStillSelectsNone) {
    start({{"AutoCOM", "1"}});
    ASSERT_EQ(form->SelCOM->count(), 0);
    systemChanges({"ttyUSB0"});
    EXPECT_EQ(entries(), QStringList{"ttyUSB0"});
    EXPECT_EQ(form->SelCOM->currentIndex(), -1);
}

TEST_F(PortListGrowsTest, UncheckedAutoComAppendsNothing) {
    system = {"ttyS0"};
    start({{"AutoCOM", "1"}});
    click(form->CheckBox1);
    ASSERT_FALSE(form->CheckBox1->isChecked());
    EXPECT_EQ(entries(), QStringList{"ttyS0"}); // toggling only stored the setting
    systemChanges({"ttyS0", "ttyUSB0"});
    EXPECT_EQ(entries(), QStringList{"ttyS0"});
    click(form->CheckBox1);
    EXPECT_EQ(entries(), QStringList{"ttyS0"});
    systemChanges({"ttyS0", "ttyUSB0"});
    EXPECT_EQ(entries(), (QStringList{"ttyS0", "ttyUSB0"}));
}

TEST_F(PortListGrowsTest, TheFixedListHasNoWatch) {
    system = {"ttyS0"};
    start();
    // Checking the box in a running window creates no watch either, and the 64 fixed entries stay.
    click(form->CheckBox1);
    EXPECT_EQ(form->findChild<PortWatch *>(), nullptr);
    EXPECT_EQ(form->SelCOM->count(), 64);
}

TEST(PortWatch, ANodeThatComesOrGoesIsNoticed) {
    const QTemporaryDir dev;
    PortWatch watch(nullptr, dev.path());
    // The spy has to listen before the file is made, or the first change could be missed.
    QSignalSpy changed(&watch, &PortWatch::changed);
    QFile node(dev.path() + QStringLiteral("/ttyUSB0"));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    EXPECT_TRUE(changed.wait(2000));
    ASSERT_TRUE(node.remove());
    EXPECT_TRUE(changed.wait(2000));
}

} // namespace
