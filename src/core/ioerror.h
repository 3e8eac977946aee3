// The text-file I/O error and its codes, for the capture files and the auto-save log.
#pragma once

#include "exception.h"

#include <string>

class EInOutError : public Exception {
public:
    // The message the code selects: 2 "File not found", ..., any other "I/O error <code>".
    explicit EInOutError(int code);

    // ENOENT -> 2, ENOTDIR/ENAMETOOLONG -> 3, EMFILE/ENFILE -> 4,
    // EACCES/EPERM/EROFS/EISDIR -> 5, ENOSPC/EDQUOT -> 101; any other errno gives
    // "I/O error <errno>", even where the number is also one of the codes above.
    [[nodiscard]] static EInOutError fromErrno(int err);

    [[nodiscard]] int ErrorCode() const { return m_code; }

private:
    EInOutError(int code, const std::string &message);
    int m_code;
};

[[nodiscard]] std::string IoErrorMessage(int code);
