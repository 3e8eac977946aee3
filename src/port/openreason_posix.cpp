// Why the system refused to open a port, in words a user can act on.
#include "port/openreason.h"

#include <cerrno>
#include <system_error>

std::string OpenFailureReason(int error) {
    switch (error) {
    case EWOULDBLOCK: // flock's answer: its own text says nothing about a port
        return "Held by another program";
    case EBUSY: // TIOCEXCL of another opener
        return std::generic_category().message(error) + " (held by another program)";
    case EACCES:
    case EPERM:
        return std::generic_category().message(error) +
               " (the user's account needs the dialout group)";
    default:
        return std::generic_category().message(error);
    }
}
