#pragma once

#include <string>

// Opens a file by the program's ANSI path through its UTF-16 form, as a run-time library descriptor,
// binary and not inherited; flags and share are those of _wsopen_s. -1 with errno set on failure.
int OpenCrtFile(const std::string& path, int flags, int share);
