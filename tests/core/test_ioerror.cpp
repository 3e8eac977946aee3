// The text-file I/O error: the code table.
#include "core/ioerror.h"

#include <gtest/gtest.h>

namespace {

// Numbers outside the table, zero and negatives included, get the general form with the number in
// it.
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
        // The exception must carry the same text as the function and keep the number beside it.
        const EInOutError e(c.code);
        EXPECT_STREQ(e.what(), c.message);
        EXPECT_EQ(e.ErrorCode(), c.code);
    }
}

// 5 has a table entry, so it shows the difference: the constructor would give that entry's text,
// unmapped() gives the general form.
TEST(EInOutError, UnmappedNumbersKeepTheirOwnText) {
    const EInOutError e = EInOutError::unmapped(5);
    EXPECT_STREQ(e.what(), "I/O error 5"); // never the table's "File access denied"
    EXPECT_EQ(e.ErrorCode(), 5);
}

// The handler matches only while EInOutError derives publicly from Exception, and what() must give
// the table's text through the base reference.
TEST(EInOutError, IsCaughtAsTheProgramsException) {
    try {
        throw EInOutError(101);
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Disk full");
        return;
    }
    FAIL() << "not caught as Exception";
}

} // namespace
