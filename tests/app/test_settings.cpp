// The settings store: text values, wrong types, failed writes.
#include "app/kit/notices.h"
#include "app/kit/regg.h"
#include "app/kit/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exercises text settings on their way to the store's file and back: plain values, values of other
// types, files that cannot be used and writes that fail. SetUp() empties the store, and put() goes
// round WriteSetting() to plant values that are not text. Other cases write directly to the path
// SettingsStore() names, then call ReadSetting() and WriteSetting() and look at the file, at
// stderr or at the list in Notices.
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
    // A missing value and a stored empty one both read as "", so a caller cannot tell them apart.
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
            // Reached only if the read returned instead of throwing.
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
    // An empty store need not have a folder on disk yet, and the stream below would not create
    // one.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the first read.
    std::ofstream(file.toStdString(), std::ios::binary) << kGarbage;

    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSetting("AutoCOM"), "");
    EXPECT_EQ(ReadSetting("AutoCOM"), "");
    const std::string report = testing::internal::GetCapturedStderr();
    // One line for two reads: the second read must not report the same file again.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_NE(report.find(file.toStdString()), std::string::npos) << report;

    std::ifstream aside((file + ".unreadable").toStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), kGarbage);

    // A write that works is no failure, and the next start reads what this one showed.
    EXPECT_NO_THROW(WriteSetting("Clock", "1"));
    EXPECT_EQ(ReadSetting("Clock"), "1");
    // The write must start from an empty store. Had it merged the old file, the AutoCOM=1 line in
    // the garbage would show up here.
    EXPECT_EQ(ReadSetting("AutoCOM"), "");
}

namespace fs = std::filesystem;

// What stands at the store's path in place of a settings file, and how each is made.
struct OddStore {
    // Also becomes the test's name, with its spaces replaced.
    const char *what;
    std::function<void(const std::string &path)> make;
    // For a link this is the link itself, not what it points to.
    fs::file_type kind; // what is kept aside
};

class OddStoreTest : public SettingsTest, public testing::WithParamInterface<OddStore> {};

// None is read, none waits, none is written through: each is set aside, said once, and the
// first change makes a plain file of the user's in its place.
TEST_P(OddStoreTest, IsSetAsideAndTheDefaultsUsed) {
    const std::string file = SettingsStore().fileName().toStdString();
    fs::create_directories(fs::path(file).parent_path());
    // mkfifo() and create_symlink() fail if something already stands at the path.
    fs::remove(file);
    GetParam().make(file);
    EXPECT_EQ(ReadSetting("COM"), "");
    // symlink_status() does not follow links. status() would report a device for the link to
    // /dev/null and nothing at all for the dangling one.
    EXPECT_EQ(fs::symlink_status(file + ".unreadable").type(), GetParam().kind);
    ASSERT_EQ(Notices::hub().list().size(), 1u);
    EXPECT_EQ(Notices::hub().list().front().source, "Settings");
    EXPECT_TRUE(Notices::hub().list().front().text.contains(QString::fromStdString(file)));
    WriteSetting("COM", "3");
    EXPECT_EQ(ReadSetting("COM"), "3");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    // The device behind the link must be untouched: only the link may be moved away and replaced.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(fs::exists(fs::path(file).parent_path() / "nowhere"));
    // The write and the second read add no further notice.
    EXPECT_EQ(Notices::hub().list().size(), 1u);
    // remove_all(), because what was set aside may be a folder.
    fs::remove_all(file + ".unreadable");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, OddStoreTest,
    testing::Values(OddStore{"a pipe",
                             [](const std::string &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                             fs::file_type::fifo},
                    OddStore{"a link to a device",
                             [](const std::string &p) { fs::create_symlink("/dev/null", p); },
                             fs::file_type::symlink},
                    OddStore{"a link to nothing",
                             [](const std::string &p) {
                                 // The target is never created, so the link dangles.
                                 fs::create_symlink(fs::path(p).parent_path() / "nowhere", p);
                             },
                             fs::file_type::symlink},
                    OddStore{"a folder", [](const std::string &p) { fs::create_directory(p); },
                             fs::file_type::directory},
                    OddStore{"a file of 2 MB",
                             [](const std::string &p) {
                                 std::ofstream(p) << "[General]\nCOM=5\n";
                                 // Grows the file with zero bytes to 2 * 1048576 = 2097152. Its
                                 // first lines stay valid, so the empty COM shows that the size
                                 // alone rules it out.
                                 fs::resize_file(p, 2u << 20);
                             },
                             fs::file_type::regular}),
    [](const testing::TestParamInfo<OddStore> &info) {
        // Test names may hold only letters, digits and underscores: "a link to nothing" becomes
        // "a_link_to_nothing".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Another user's file is read, never replaced: changes last until the program ends.
TEST_F(SettingsTest, AnotherUsersFileIsReadAndLeftAsItIs) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user here";
    const std::string file = SettingsStore().fileName().toStdString();
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << "[General]\nCOM=5\n";
    // Any id other than the running user's would do; the file itself stays readable.
    ASSERT_EQ(::chown(file.c_str(), 4321, 4321), 0);
    EXPECT_EQ(ReadSetting("COM"), "5");
    WriteSetting("COM", "7");
    WriteSetting("BPS", "2");
    // The changed value is served from memory, since the file below still says 5.
    EXPECT_EQ(ReadSetting("COM"), "7");
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[General]\nCOM=5\n");
    // Two writes were held back, yet there is one notice.
    ASSERT_EQ(Notices::hub().list().size(), 1u);
    EXPECT_TRUE(Notices::hub().list().front().text.contains("belongs to another user"));
    fs::remove(file);
}

// Root reads any file, so only another user sees this one.
TEST_F(SettingsTest, AnUnreadableFileIsSaidAndLeftAsItIs) {
    // The reverse of the condition in the test above, so whoever runs the suite, one of the two is
    // skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file of mode 000";
    const std::string file = SettingsStore().fileName().toStdString();
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << "[General]\nCOM=5\n";
    fs::permissions(file, fs::perms::none);
    EXPECT_EQ(ReadSetting("COM"), "");
    WriteSetting("COM", "7");
    EXPECT_EQ(ReadSetting("COM"), "7");
    // Access is given back first, or the test could not read the file to compare it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[General]\nCOM=5\n");
    ASSERT_EQ(Notices::hub().list().size(), 1u);
    EXPECT_TRUE(Notices::hub().list().front().text.startsWith("cannot read the settings file"));
    fs::remove(file);
}

TEST(SettingsStore, AWriteThatCannotReachTheStoreFails) {
    const QTemporaryDir dir;
    // A plain file where the settings folder should be: no path below it can be created, not even
    // by root, so this works for any user.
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
    // setPath() acts on the whole process, so the store is moved off the blocker before another
    // test uses it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/settings");
}

} // namespace
