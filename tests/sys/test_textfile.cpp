// The file writes on real files: contents, and each failure's exact text.
#include "ioerror.h"
#include "tempdir.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The message of what the call throws, or "" when it throws nothing.
std::string failureOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.what();
    }
    return {};
}

class TextFileTest : public testing::Test {
protected:
    TempDir dir;
    [[nodiscard]] std::string at(const std::string &name) const {
        return (dir.path() / name).string();
    }
};

TEST_F(TextFileTest, CaptureFileHoldsTheBytesAndReplacesALongerFile) {
    const std::string path = at("capture.txt");
    writeFile(path, std::string(5000, 'x'));
    const std::string bytes("41 42\r\n\0\xff", 9);
    WriteCaptureFile(path, bytes);
    EXPECT_EQ(readFile(path), bytes);
}

TEST_F(TextFileTest, EmptyLogIsCreatedOrEmptied) {
    const std::string path = at("log.txt");
    CreateEmptyLog(path);
    EXPECT_TRUE(fs::exists(path));
    writeFile(path, "old");
    CreateEmptyLog(path);
    EXPECT_EQ(readFile(path), "");
}

TEST_F(TextFileTest, FlushAppendsTheBlockAndCrLf) {
    const std::string path = at("log.txt");
    writeFile(path, "first\r\n");
    FlushAutoSaveLog(path, "second");
    FlushAutoSaveLog(path, "");
    EXPECT_EQ(readFile(path), "first\r\nsecond\r\n\r\n");
}

TEST_F(TextFileTest, FlushNeverCreatesTheLog) {
    const std::string path = at("gone.txt");
    EXPECT_EQ(failureOf([&] { FlushAutoSaveLog(path, "text"); }), "File not found");
    EXPECT_FALSE(fs::exists(path));
}

// Each place a write can fail, with the text each of the three writes gives there.
TEST_F(TextFileTest, FailuresGiveTheirExactTexts) {
    writeFile(at("file"), "");
    fs::create_directory(at("folder"));
    const struct {
        const char *what;
        std::string path;
        std::string capture; // WriteCaptureFile
        std::string log;     // CreateEmptyLog
        std::string flush;   // FlushAutoSaveLog
    } cases[] = {
        {"missing folder", at("none/x.txt"),
         "Cannot create file \"" + at("none/x.txt") + "\". No such file or directory",
         "File not found", "File not found"},
        {"a file where the folder should be", at("file/x.txt"),
         "Cannot create file \"" + at("file/x.txt") + "\". Not a directory", "Invalid filename",
         "Invalid filename"},
        {"a directory in the way", at("folder"),
         "Cannot create file \"" + at("folder") + "\". Is a directory", "File access denied",
         "File access denied"},
        {"a full device", "/dev/full", "Stream write error", "", "Disk full"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(failureOf([&] { WriteCaptureFile(c.path, "text"); }), c.capture) << c.what;
        EXPECT_EQ(failureOf([&] { CreateEmptyLog(c.path); }), c.log) << c.what;
        EXPECT_EQ(failureOf([&] { FlushAutoSaveLog(c.path, "text"); }), c.flush) << c.what;
    }
}

// Even root may not create files in /sys, so this holds however the tests run.
TEST_F(TextFileTest, AFolderThatRefusesNewFilesDeniesAccess) {
    if (!fs::is_directory("/sys"))
        GTEST_SKIP() << "no /sys here";
    const std::string path = "/sys/kestrum-test.txt";
    EXPECT_EQ(failureOf([&] { CreateEmptyLog(path); }), "File access denied");
    EXPECT_EQ(failureOf([&] { WriteCaptureFile(path, "text"); }),
              "Cannot create file \"" + path + "\". Permission denied");
}

TEST_F(TextFileTest, InOutErrorsCarryTheirCode) {
    try {
        CreateEmptyLog(at("none/x.txt"));
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.ErrorCode(), 2);
        return;
    }
    FAIL() << "no EInOutError";
}

} // namespace
