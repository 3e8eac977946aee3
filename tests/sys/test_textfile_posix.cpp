// The file writes on POSIX: links, pipes and devices at the path, and each failure with errno's
// own words.
#include "core/ioerror.h"
#include "filesizelimit.h"
#include "sys/textfile.h"
#include "textfiletest.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The flush writes only to the file that was created: whatever stands at its path later,
// a new file, a link or a pipe, is a missing log and stays as it was.
TEST_F(TextFileTest, FlushRefusesWhateverReplacedTheLog) {
    const std::string path = at("log.txt");
    const FileIdentity log = CreateEmptyLog(path);
    // The created file keeps a name, so its inode cannot be handed to the newcomers.
    fs::rename(path, at("moved.txt"));
    writeFile(at("other.txt"), "other");
    const struct {
        const char *what;
        std::function<void()> replace;
    } cases[] = {
        {"another file", [&] { writeFile(path, "other"); }},
        {"a link to another file", [&] { fs::create_symlink(at("other.txt"), path); }},
        {"a link to the log itself", [&] { fs::create_symlink(at("moved.txt"), path); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto &c : cases) {
        fs::remove(path);
        c.replace();
        EXPECT_EQ(failureOf([&] { FlushAutoSaveLog(path, log, "text"); }), "File not found")
            << c.what;
    }
    EXPECT_EQ(readFile(at("other.txt")), "other");
    EXPECT_EQ(readFile(at("moved.txt")), "");
    // No log was ever created: a file at the path is not one.
    fs::remove(path);
    writeFile(path, "");
    EXPECT_EQ(failureOf([&] { FlushAutoSaveLog(path, std::nullopt, "text"); }), "File not found");
    EXPECT_EQ(readFile(path), "");
}

TEST_F(TextFileTest, TheLogIsNeverCreatedThroughALinkButSaveFollowsOne) {
    const std::string target = at("target.txt");
    writeFile(target, "kept");
    fs::create_symlink(target, at("link.txt"));
    EXPECT_EQ(failureOf([&] { static_cast<void>(CreateEmptyLog(at("link.txt"))); }),
              "File access denied");
    EXPECT_EQ(readFile(target), "kept");
    WriteCaptureFile(at("link.txt"), "saved");
    EXPECT_EQ(readFile(target), "saved");
}

// Each place a write can fail, with the text each of the three writes gives there. None of
// them may wait: a pipe without a reader would hold the window until one came.
TEST_F(TextFileTest, FailuresGiveTheirExactTexts) {
    writeFile(at("file"), "");
    fs::create_directory(at("folder"));
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(at("read pipe").c_str(), 0600), 0);
    const int reader = ::open(at("read pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto notRegular = [](const std::string &path) {
        return "Cannot create file \"" + path + "\". Not a regular file";
    };
    expectFailureTexts({
        {"missing folder", at("none/x.txt"),
         "Cannot create file \"" + at("none/x.txt") + "\". No such file or directory",
         "Invalid filename", "Invalid filename"},
        {"a missing file", at("x.txt"), "", "", "File not found"},
        {"a file where the folder should be", at("file/x.txt"),
         "Cannot create file \"" + at("file/x.txt") + "\". Not a directory", "Invalid filename",
         "Invalid filename"},
        {"a directory in the way", at("folder"),
         "Cannot create file \"" + at("folder") + "\". Is a directory", "File access denied",
         "File access denied"},
        {"a device", "/dev/full", notRegular("/dev/full"), "File access denied", "File not found"},
        {"a pipe", at("pipe"), notRegular(at("pipe")), "File access denied", "File not found"},
        {"a pipe with a reader", at("read pipe"), notRegular(at("read pipe")), "File access denied",
         "File not found"},
    });
    char byte = 0;
    EXPECT_LT(::read(reader, &byte, 1), 1) << "something reached the pipe";
    ::close(reader);
}

TEST_F(TextFileTest, AWriteThatDoesNotFitFailsAndLeavesNoTornBlock) {
    const std::string path = at("log.txt");
    const FileIdentity log = CreateEmptyLog(path);
    FlushAutoSaveLog(path, log, "first");
    const FileSizeLimit limit(10);
    EXPECT_EQ(failureOf([&] { FlushAutoSaveLog(path, log, "second block"); }),
              "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(readFile(path), "first\r\n");
    EXPECT_EQ(failureOf([&] { WriteCaptureFile(at("capture.txt"), "more than ten bytes"); }),
              "Stream write error");
}

std::vector<std::string> namesIn(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A disk that fills in the middle of a save: the earlier file stays whole, nothing is left
// beside it, and a file that was not there before is not there after.
TEST_F(TextFileTest, ASaveThatFailsLeavesTheEarlierFileWhole) {
    const std::string earlier(718, 'g');
    writeFile(at("track.gpx"), earlier);
    {
        const FileSizeLimit limit(100);
        EXPECT_EQ(failureOf([&] { WriteCaptureFile(at("track.gpx"), std::string(65536, 'n')); }),
                  "Stream write error");
        EXPECT_EQ(failureOf([&] { WriteCaptureFile(at("new.txt"), std::string(200, 'n')); }),
                  "Stream write error");
    }
    EXPECT_EQ(readFile(at("track.gpx")), earlier);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"track.gpx"});
}

// What replaces a file keeps its permissions, and a link the user chose stays a link.
TEST_F(TextFileTest, ASaveReplacesTheFileBehindALinkWithItsPermissions) {
    fs::create_directory(at("real"));
    writeFile(at("real/target.txt"), "old");
    fs::permissions(at("real/target.txt"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(at("real/target.txt"), at("link.txt"));
    WriteCaptureFile(at("link.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(at("link.txt")));
    EXPECT_EQ(readFile(at("real/target.txt")), "new");
    EXPECT_EQ(fs::status(at("real/target.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(at("real")), std::vector<std::string>{"target.txt"});
}

// Even root may not create files in /sys, so this holds however the tests run.
TEST_F(TextFileTest, AFolderThatRefusesNewFilesDeniesAccess) {
    if (!fs::is_directory("/sys"))
        GTEST_SKIP() << "no /sys here";
    const std::string path = "/sys/kestrum-test.txt";
    EXPECT_EQ(failureOf([&] { static_cast<void>(CreateEmptyLog(path)); }), "File access denied");
    EXPECT_EQ(failureOf([&] { WriteCaptureFile(path, "text"); }),
              "Cannot create file \"" + path + "\". Permission denied");
}

} // namespace
