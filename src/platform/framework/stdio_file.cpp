// What the report file does the same way on every system; opening it is in stdio_file_${VEXLOR_OS}.cpp.
#include "platform/framework/stdio_file.h"

#include <cerrno>

#include "platform/framework/file_exception.h"
#include "platform/framework/line_ends.h"
#include "platform/framework/os_file.h"
#include "platform/framework/os_file_errors.h"

namespace vexlor::framework {

// Writes out what is still buffered before closing. Errors are swallowed because an exception
// leaving a destructor would end the program; callers who need to know of a failed write must call
// Close first.
CStdioFile::~CStdioFile() {
    if (m_fd >= 0) {
        try {
            Flush();
        } catch (const CFileException&) {
            // Destruction on an error path: the failure was already reported or is being handled.
        }
        OsClose(m_fd);
    }
}

void CStdioFile::WriteString(std::string_view text) {
    if (m_fd < 0) {
        throw CFileException(CFileException::genericException, EBADF, m_strPath);
    }
    // The threshold is tested after the whole piece is added, so the buffer can grow beyond it.
    AppendWithCrLf(m_buffer, text);
    if (m_buffer.size() >= kFlushThreshold) {
        Flush();
    }
}

void CStdioFile::Flush() {
    std::size_t written = 0;
    while (written < m_buffer.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped.
        const long long n = OsWrite(m_fd, m_buffer.data() + written, m_buffer.size() - written);
        if (n < 0) {
            // Dropping the text keeps a later Close or the destructor from writing it again after
            // a failure.
            m_buffer.clear();
            ThrowFileErrorFromErrno(m_strPath);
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
        // Marked closed before the exception leaves, so the destructor does not close the
        // descriptor a second time.
        m_fd = -1;
        OsClose(fd);
        throw;
    }
    m_fd = -1;
    if (!OsClose(fd)) {
        ThrowFileErrorFromErrno(m_strPath);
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
    // Pipes, terminals and devices have no contents to cut, so they pass without an error.
    if (status.isRegular && !OsTruncate(m_fd)) {
        ThrowFileErrorFromErrno(m_strPath);
    }
}

}  // namespace vexlor::framework
