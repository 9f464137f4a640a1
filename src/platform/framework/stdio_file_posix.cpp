#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/framework/file_exception.h"
#include "platform/framework/line_ends.h"
#include "platform/framework/os_file_errors.h"
#include "platform/framework/stdio_file.h"

namespace {

constexpr std::size_t kFlushThreshold = std::size_t{64} * 1024;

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

CStdioFile::~CStdioFile() {
    if (m_fd >= 0) {
        try {
            Flush();
        } catch (const CFileException&) {
            // Destruction on an error path: the failure was already reported or is being handled.
        }
        ::close(m_fd);
    }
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

void CStdioFile::WriteString(std::string_view text) {
    if (m_fd < 0) {
        throw CFileException(CFileException::genericException, EBADF, m_strPath);
    }
    AppendWithCrLf(m_buffer, text);
    if (m_buffer.size() >= kFlushThreshold) {
        Flush();
    }
}

void CStdioFile::Flush() {
    std::size_t written = 0;
    while (written < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + written, m_buffer.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_buffer.clear();
            ThrowFromErrno(m_strPath);
        }
        written += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
}

void CStdioFile::Close() {
    if (m_fd < 0) {
        return;
    }
    const int fd = m_fd;
    try {
        Flush();
    } catch (const CFileException&) {
        m_fd = -1;
        ::close(fd);
        throw;
    }
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        ThrowFromErrno(m_strPath);
    }
}
