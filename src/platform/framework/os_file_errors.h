#pragma once

#include "platform/framework/file_exception.h"

// Maps an errno value to the file exception's cause.
CFileException::Cause FileCauseFromErrno(int error);
