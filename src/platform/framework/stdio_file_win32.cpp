#include <fcntl.h>
#include <io.h>
#include <share.h>

#include <algorithm>
#include <cerrno>

#include "platform/framework/file_exception.h"
#include "platform/framework/line_ends.h"
#include "platform/framework/os_file.h"
#include "platform/framework/os_file_errors.h"
#include "platform/framework/stdio_file.h"
#include "platform/framework/win32/crt_file.h"

namespace {

constexpr std::size_t kFlushThreshold = std::size_t{64} * 1024;
constexpr std::size_t kLargestWrite = 0x40000000;

[[noreturn]] void ThrowFromErrno(const std::string& path) {
    const int error = errno;
    throw CFileException(FileCauseFromErrno(error), error, path);
}

}  // namespace

// share-exclusive keeps every other opener out while the report is written, as the original did.
CStdioFile::CStdioFile(const std::string& path, unsigned openFlags) : m_strPath(path) {
    int flags = (openFlags & modeWrite) ? _O_WRONLY : _O_RDONLY;
    if (openFlags & modeCreate) {
        flags |= (openFlags & modeNoTruncate) ? _O_CREAT : _O_CREAT | _O_TRUNC;
    }
    m_fd = OpenCrtFile(path, flags, (openFlags & shareExclusive) ? _SH_DENYRW : _SH_DENYNO);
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
        _close(m_fd);
    }
}

FileIdentity CStdioFile::Identity() const {
    return FileIdentity::OfDescriptor(m_fd);
}

void CStdioFile::Truncate() {
    OsFileStatus status;
    if (m_fd < 0 || !OsStatusOfFile(m_fd, status)) {
        throw CFileException(CFileException::genericException, m_fd < 0 ? EBADF : errno, m_strPath);
    }
    if (status.isRegular && _chsize_s(m_fd, 0) != 0) {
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
        const std::size_t chunk = std::min(m_buffer.size() - written, kLargestWrite);
        const int n = _write(m_fd, m_buffer.data() + written, static_cast<unsigned>(chunk));
        if (n < 0) {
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
        _close(fd);
        throw;
    }
    m_fd = -1;
    if (_close(fd) != 0) {
        ThrowFromErrno(m_strPath);
    }
}
