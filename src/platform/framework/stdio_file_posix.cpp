/*
 * Opens the output file on POSIX systems, mapping the class's own flags to those of open.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/framework/file_exception.h"
#include "platform/framework/line_ends.h"
#include "platform/framework/os_file_errors.h"
#include "platform/framework/stdio_file.h"

CStdioFile::CStdioFile(const std::string& path, unsigned openFlags) : m_strPath(path) {
    // Started child programs do not inherit the descriptor, and opening a terminal does not make
    // it the controlling one.
    int flags = O_CLOEXEC | O_NOCTTY;
    flags |= (openFlags & modeWrite) ? O_WRONLY : O_RDONLY;
    if (openFlags & modeCreate) {
        flags |= (openFlags & modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
    }
    do {
        m_fd = ::open(path.c_str(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        ThrowFileErrorFromErrno(path);
    }
    // Room beyond the threshold spares most reallocations before a flush.
    m_buffer.reserve(kFlushThreshold + 1024);
}
