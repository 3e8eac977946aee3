// The file writes on real files, the same on every platform: contents, a log never created,
// and the codes of the I/O errors.
#include "core/ioerror.h"
#include "sys/textfile.h"
#include "textfiletest.h"

namespace {

// Runs the capture write and the log writes on real files in the fixture's folder and compares the
// result byte for byte. The log tests create the log first, because the flush is handed the
// FileIdentity that CreateEmptyLog returns. Failing flushes are checked by message or by error
// code.
TEST_F(TextFileTest, CaptureFileHoldsTheBytesAndReplacesALongerFile) {
    const std::string path = at("capture.txt");
    writeFile(path, std::string(5000, 'x'));
    // The length is passed because the text holds a NUL: read as a C string it would end after 7
    // bytes and lose the last two.
    const std::string bytes("41 42\r\n\0\xff", 9);
    WriteCaptureFile(path, bytes);
    EXPECT_EQ(readFile(path), bytes);
}

TEST_F(TextFileTest, EmptyLogIsCreatedOrEmptied) {
    const std::string path = at("log.txt");
    static_cast<void>(CreateEmptyLog(path));
    EXPECT_TRUE(fs::exists(path));
    writeFile(path, "old");
    static_cast<void>(CreateEmptyLog(path));
    EXPECT_EQ(readFile(path), "");
}

TEST_F(TextFileTest, FlushAppendsTheBlockAndCrLf) {
    const std::string path = at("log.txt");
    const FileIdentity log = CreateEmptyLog(path);
    FlushAutoSaveLog(path, log, "first");
    // An empty block still adds its own CR LF.
    FlushAutoSaveLog(path, log, "");
    EXPECT_EQ(readFile(path), "first\r\n\r\n");
}

TEST_F(TextFileTest, FlushNeverCreatesTheLog) {
    const std::string path = at("gone.txt");
    const FileIdentity log = CreateEmptyLog(path);
    fs::remove(path);
    EXPECT_EQ(failureOf([&] { FlushAutoSaveLog(path, log, "text"); }), "File not found");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(TextFileTest, InOutErrorsCarryTheirCode) {
    // A missing folder gives 3, a missing file in an existing folder gives 2.
    const struct {
        std::string path;
        int code;
    } cases[] = {{at("none/x.txt"), 3}, {at("x.txt"), 2}};
    for (const auto &c : cases) {
        try {
            FlushAutoSaveLog(c.path, std::nullopt, "text");
            ADD_FAILURE() << "no EInOutError for " << c.path;
        } catch (const EInOutError &e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.path;
        }
    }
}

} // namespace
