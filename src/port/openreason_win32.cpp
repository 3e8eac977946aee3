// Why the system refused to open a port, in words a user can act on.
#include "port/openreason.h"

#include <string>
#include <windows.h>

std::string OpenFailureReason(int error) {
    const auto code = static_cast<DWORD>(error);
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string reason(text, length);
    // The system's texts end in a full stop and CR LF; the line they go into goes on.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    if (reason.empty())
        reason = "Error " + std::to_string(code);
    // A comm port opens for one program at a time; the next one is told access is denied.
    if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION)
        reason += " (held by another program)";
    return reason;
}
