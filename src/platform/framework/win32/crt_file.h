#pragma once

#include <string>
#include <string_view>

namespace vexlor::framework {

// Opens a file by the program's ANSI path through its UTF-16 form, as a run-time library descriptor,
// binary and not inherited; flags and share are those of _wsopen_s. -1 on failure, with errno set and
// _doserrno the system's error code (0 when the failure was not the system's).
int OpenCrtFile(const std::string& path, int flags, int share);

// The UTF-16 form of a path by which Windows opens the file: a path whose full form is MAX_PATH characters
// or longer becomes that full form with the "\\?\" prefix, which needs no system-wide setting for long paths.
std::wstring OpenableWidePath(const std::string& path);
// The path has the "\\?\" form, which the run-time library's stat refuses.
bool IsExtendedLengthPath(std::wstring_view path);

}  // namespace vexlor::framework
