// What a byte file does the same way on every system; opening it is in byte_file_${VEXLOR_OS}.cpp.
#include "platform/framework/byte_file.h"

#include <cerrno>

#include "platform/framework/file_exception.h"
#include "platform/framework/os_file.h"
#include "platform/framework/os_file_errors.h"

std::size_t CFile::Read(void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const long long n = OsRead(m_fd, bytes + done, count - done);
        if (n < 0) {
            const int osError = errno;
            throw CFileException(FileCauseFromErrno(osError), osError, m_strPath);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void CFile::Close() {
    if (m_fd >= 0) {
        OsClose(m_fd);
        m_fd = -1;
    }
}
