// errno read as the I/O error codes, and unmapped numbers kept as they are.
#include "sys/fileerror.h"
#include "sys/posixerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// Checks how an errno becomes a file error and then an exception with a code and message.
// fromErrno joins the two conversions with a fixed Write step, and the tests compare the outcome
// with a table, with unmapped numbers and with the system's own wording.
EInOutError fromErrno(int err) {
    return InOutError(FileErrorFromErrno(FileError::Step::Write, err));
}

TEST(PosixError, ErrnoMapsOntoTheCodesAndKeepsUnmappedNumbers) {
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
        const EInOutError e = fromErrno(c.err);
        // The errno is streamed in so that a failure names its row, as several rows share a code.
        EXPECT_EQ(e.ErrorCode(), c.code) << c.err;
        EXPECT_STREQ(e.what(), c.message) << c.err;
    }
    // EIO is 5 and EBADF 9 on Linux: their own numbers, never the table's texts.
    EXPECT_STREQ(fromErrno(EIO).what(), ("I/O error " + std::to_string(EIO)).c_str());
    // As an errno 5 is EIO, though code 5 in the table means "File access denied"; the number must
    // not borrow that text.
    EXPECT_STREQ(fromErrno(5).what(), "I/O error 5");
    EXPECT_STREQ(fromErrno(EBADF).what(), "I/O error 9");
    // ENOENT is 2 and maps to code 2, so here the table's text is right.
    EXPECT_STREQ(fromErrno(2).what(), "File not found");
}

TEST(PosixError, TheReasonIsTheSystemsOwnText) {
    // For the same ENOENT, what() says "File not found"; reason keeps the system's wording beside
    // it.
    EXPECT_EQ(FileErrorFromErrno(FileError::Step::Create, ENOENT).reason,
              "No such file or directory");
}

} // namespace
