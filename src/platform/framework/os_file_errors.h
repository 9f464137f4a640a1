#pragma once

#include <string>

#include "platform/framework/file_exception.h"

// Maps an errno value to the file exception's cause.
CFileException::Cause FileCauseFromErrno(int error);

// Throws the file exception for the path with the cause and number of the current errno.
[[noreturn]] void ThrowFileErrorFromErrno(const std::string& path);
