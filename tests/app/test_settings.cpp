// The settings store: text values, wrong types, failed writes.
#include "app/kit/regg.h"
#include "app/kit/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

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

// Lines that do parse among the garbage must not count either: "AutoCOM=1" stands in it.
constexpr std::string_view kGarbage = "\x01\x02\xff garbage [[[\nAutoCOM=1\n\x7f\x80\n";

TEST_F(SettingsTest, AnUnparsableStoreReadsAsEmptyIsKeptAsideAndSaidSoOnce) {
    const QString file = SettingsStore().fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    std::ofstream(file.toStdString(), std::ios::binary) << kGarbage;

    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSetting("AutoCOM"), "");
    EXPECT_EQ(ReadSetting("AutoCOM"), "");
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_NE(report.find(file.toStdString()), std::string::npos) << report;

    std::ifstream aside((file + ".unreadable").toStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), kGarbage);

    // A write that works is no failure, and the next start reads what this one showed.
    EXPECT_NO_THROW(WriteSetting("Clock", "1"));
    EXPECT_EQ(ReadSetting("Clock"), "1");
    EXPECT_EQ(ReadSetting("AutoCOM"), "");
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
