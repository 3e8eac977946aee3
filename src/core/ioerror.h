// The text-file I/O error and its codes, for the capture files and the auto-save log.
#pragma once

#include "core/exception.h"

#include <string>

class EInOutError : public Exception {
public:
    // The message the code selects: 2 "File not found", ..., any other "I/O error <code>".
    explicit EInOutError(int code);

    // A system error the table does not name: "I/O error <number>", even where the number is
    // also one of the codes above (EIO is 5 on Linux and must not read "File access denied").
    [[nodiscard]] static EInOutError unmapped(int systemCode);

    [[nodiscard]] int ErrorCode() const { return m_code; }

private:
    EInOutError(int code, const std::string &message);
    int m_code;
};

[[nodiscard]] std::string IoErrorMessage(int code);
