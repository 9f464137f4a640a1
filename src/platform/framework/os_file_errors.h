#pragma once

#include <string>

#include "platform/framework/file_exception.h"

namespace vexlor::framework {

// Maps an errno value to the file exception's cause.
CFileException::Cause FileCauseFromErrno(int error);

// Why the last of the os_file calls failed, whose errno is error: the system's own words where it gave
// some (Windows' message texts), else errno's.
std::string FailureReason(int error);

// The file exception for the path with the cause and number of the current errno and the system's words.
CFileException FileErrorFromErrno(const std::string& path);

// Throws the file exception for the path with the cause and number of the current errno.
[[noreturn]] void ThrowFileErrorFromErrno(const std::string& path);

}  // namespace vexlor::framework
