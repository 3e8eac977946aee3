// The settings store: text values, wrong types, failed writes.
#include "regg.h"
#include "settingsstore.h"

#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings s = SettingsStore();
        s.clear();
        s.sync();
    }
    static void put(const QVariant &value) {
        QSettings s = SettingsStore();
        s.setValue("Name", value);
        s.sync();
    }
};

TEST_F(SettingsTest, TextComesBackAsWritten) {
    EXPECT_EQ(ReadSetting("Name"), "");
    WriteSetting("Name", "15");
    EXPECT_EQ(ReadSetting("Name"), "15");
    WriteSetting("Name", "");
    EXPECT_EQ(ReadSetting("Name"), "");
}

TEST_F(SettingsTest, AValueThatIsNotPlainTextIsTheWrongType) {
    for (const QVariant &value : {QVariant(QStringList{"1", "2"}), QVariant(QPoint(1, 2)),
                                  QVariant(QByteArray("\x01\x02", 2))}) {
        put(value);
        try {
            (void)ReadSetting("Name");
            ADD_FAILURE() << "read " << value.typeName();
        } catch (const ERegistryException &e) {
            EXPECT_STREQ(e.what(), "Invalid data type for 'Name'");
        }
    }
}

TEST(SettingsStore, AWriteThatCannotReachTheStoreFails) {
    const QTemporaryDir dir;
    const QString blocker = dir.path() + "/file";
    std::ofstream(blocker.toStdString()) << "not a folder";
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker);
    try {
        WriteSetting("COM", "3");
        ADD_FAILURE() << "write reported no failure";
    } catch (const ERegistryException &e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'COM'");
    }
    EXPECT_EQ(ReadSetting("COM"), ""); // unreadable store: every value empty
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/settings");
}

} // namespace
