// The text-file I/O error: the code table and the errno mapping.
#include "ioerror.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(IoErrorMessage, CodeTableAndTheGeneralForm) {
    const struct {
        int code;
        const char *message;
    } cases[] = {{2, "File not found"},
                 {3, "Invalid filename"},
                 {4, "Too many open files"},
                 {5, "File access denied"},
                 {100, "Read beyond end of file"},
                 {101, "Disk full"},
                 {106, "Invalid numeric input"},
                 {0, "I/O error 0"},
                 {1, "I/O error 1"},
                 {6, "I/O error 6"},
                 {103, "I/O error 103"},
                 {-1, "I/O error -1"}};
    for (const auto &c : cases) {
        EXPECT_EQ(IoErrorMessage(c.code), c.message) << c.code;
        const EInOutError e(c.code);
        EXPECT_STREQ(e.what(), c.message);
        EXPECT_EQ(e.ErrorCode(), c.code);
    }
}

TEST(EInOutError, FromErrnoMapsOntoTheCodesAndKeepsUnmappedNumbers) {
    const struct {
        int err;
        int code;
        const char *message;
    } cases[] = {
        {ENOENT, 2, "File not found"},
        {ENOTDIR, 3, "Invalid filename"},
        {ENAMETOOLONG, 3, "Invalid filename"},
        {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"},
        {EACCES, 5, "File access denied"},
        {EPERM, 5, "File access denied"},
        {EROFS, 5, "File access denied"},
        {EISDIR, 5, "File access denied"},
        {ENOSPC, 101, "Disk full"},
        {EDQUOT, 101, "Disk full"},
    };
    for (const auto &c : cases) {
        const EInOutError e = EInOutError::fromErrno(c.err);
        EXPECT_EQ(e.ErrorCode(), c.code) << c.err;
        EXPECT_STREQ(e.what(), c.message) << c.err;
    }
    // EIO is 5 and EBADF 9 on Linux: their own numbers, never the table's texts.
    EXPECT_STREQ(EInOutError::fromErrno(EIO).what(), ("I/O error " + std::to_string(EIO)).c_str());
    EXPECT_STREQ(EInOutError::fromErrno(5).what(), "I/O error 5");
    EXPECT_STREQ(EInOutError::fromErrno(EBADF).what(), "I/O error 9");
    EXPECT_STREQ(EInOutError::fromErrno(2).what(), "File not found");
}

TEST(EInOutError, IsCaughtAsTheProgramsException) {
    try {
        throw EInOutError::fromErrno(ENOSPC);
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Disk full");
        return;
    }
    FAIL() << "not caught as Exception";
}

} // namespace
