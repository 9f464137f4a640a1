/*
 * Turns errno and the system's failure text into a CFileException. Both describe the latest
 * failure, so these functions belong straight after the failed call, before another call can
 * overwrite either.
 */
#include "platform/framework/os_file_errors.h"

#include <cerrno>
#include <cstring>

#include "platform/framework/os_file.h"

namespace vexlor::framework {

CFileException::Cause FileCauseFromErrno(int error) {
    switch (error) {
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR:
        return CFileException::badPath;
    case EACCES:
    case EPERM:
    // A read-only file system counts as denied access too.
    case EROFS:
        return CFileException::accessDenied;
    case ENOSPC:
#ifdef EDQUOT  // not an error number on Windows
    case EDQUOT:
#endif
        return CFileException::diskFull;
    default:
        return CFileException::genericException;
    }
}

std::string FailureReason(int error) {
    std::string words = OsLastFailureText();
    return words.empty() ? std::strerror(error) : words;
}

CFileException FileErrorFromErrno(const std::string& path) {
    // Copied first, because building the exception and fetching the system's words could change
    // errno.
    const int error = errno;
    CFileException failure(FileCauseFromErrno(error), error, path);
    failure.m_strSystemReason = OsLastFailureText();
    return failure;
}

void ThrowFileErrorFromErrno(const std::string& path) {
    throw FileErrorFromErrno(path);
}

}  // namespace vexlor::framework
