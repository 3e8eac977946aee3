// The POSIX side's reading of errno as a file error.
#pragma once

#include "sys/fileerror.h"

// ENOENT -> NotFound, ENOTDIR/ENAMETOOLONG -> InvalidName, EMFILE/ENFILE -> TooManyFiles,
// EACCES/EPERM/EROFS/EISDIR -> AccessDenied, ENOSPC/EDQUOT -> DiskFull; any other is Other.
[[nodiscard]] FileError FileErrorFromErrno(FileError::Step step, int err);
