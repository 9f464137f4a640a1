#pragma once

#include <string>

// Opens a file by the program's ANSI path through its UTF-16 form, as a run-time library descriptor,
// binary and not inherited; flags and share are those of _wsopen_s. -1 on failure, with errno set and
// _doserrno the system's error code (0 when the failure was not the system's).
int OpenCrtFile(const std::string& path, int flags, int share);
