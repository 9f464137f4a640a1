#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/framework/file_exception.h"
#include "platform/framework/line_ends.h"
#include "platform/framework/os_file_errors.h"
#include "platform/framework/stdio_file.h"

namespace {

[[noreturn]] void ThrowFromErrno(const std::string& path) {
    const int error = errno;
    throw CFileException(FileCauseFromErrno(error), error, path);
}

}  // namespace

CStdioFile::CStdioFile(const std::string& path, unsigned openFlags) : m_strPath(path) {
    int flags = O_CLOEXEC | O_NOCTTY;
    flags |= (openFlags & modeWrite) ? O_WRONLY : O_RDONLY;
    if (openFlags & modeCreate) {
        flags |= (openFlags & modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
    }
    do {
        m_fd = ::open(path.c_str(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        ThrowFromErrno(path);
    }
    m_buffer.reserve(kFlushThreshold + 1024);
}

FileIdentity CStdioFile::Identity() const {
    return FileIdentity::OfDescriptor(m_fd);
}

void CStdioFile::Truncate() {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        throw CFileException(CFileException::genericException, m_fd < 0 ? EBADF : errno, m_strPath);
    }
    if (S_ISREG(info.st_mode) && ::ftruncate(m_fd, 0) != 0) {
        ThrowFromErrno(m_strPath);
    }
}
