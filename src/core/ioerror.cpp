// The text-file I/O error: its code table and the mapping from errno.
#include "ioerror.h"

#include <cerrno>

std::string IoErrorMessage(int code) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

EInOutError::EInOutError(int code) : EInOutError(code, IoErrorMessage(code)) {}

EInOutError::EInOutError(int code, const std::string &message) : Exception(message), m_code(code) {}

EInOutError EInOutError::fromErrno(int err) {
    switch (err) {
    case ENOENT:
        return EInOutError(2);
    case ENOTDIR:
    case ENAMETOOLONG:
        return EInOutError(3);
    case EMFILE:
    case ENFILE:
        return EInOutError(4);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return EInOutError(5);
    case ENOSPC:
    case EDQUOT:
        return EInOutError(101);
    default:
        // An unmapped errno keeps its own number in the text, even one that is also a code
        // above: EIO (5) must not read "File access denied".
        return EInOutError(err, "I/O error " + std::to_string(err));
    }
}
