// A failed file step as each platform's side reports it, in terms the error texts share.
#pragma once

#include "core/ioerror.h"

#include <optional>
#include <string>

struct FileError {
    enum class Step { Create, Write };
    // The kinds the I/O error codes name; Other keeps the system's own number in its text.
    enum class Kind { NotFound, InvalidName, TooManyFiles, AccessDenied, DiskFull, Other };

    Step step;
    Kind kind;
    int systemCode;     // errno, or a Windows error code
    std::string reason; // the system's own words for it
};

using FileResult = std::optional<FileError>; // empty: every step succeeded

// The I/O error a failed step raises: the code its kind names, or "I/O error <systemCode>".
[[nodiscard]] EInOutError InOutError(const FileError &error);
