// The text-file I/O error: its code table.
#include "core/ioerror.h"

// Turns an I/O error number into an exception with text: the public constructor takes its message
// from the switch, while unmapped passes ready text to the private constructor and so never
// consults the switch.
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

// Code 5 reads "I/O error 5" from here but "File access denied" through the public constructor.
EInOutError EInOutError::unmapped(int systemCode) {
    return EInOutError(systemCode, "I/O error " + std::to_string(systemCode));
}
