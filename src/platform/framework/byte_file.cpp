#include "platform/framework/byte_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/framework/os_file_errors.h"

CFile::~CFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool CFile::Open(const std::string& path, unsigned /*openFlags*/, CFileException* error) {
    Close();
    m_strPath = path;
    m_fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        const int osError = path.empty() ? ENOENT : errno;
        if (error != nullptr) {
            *error = CFileException(FileCauseFromErrno(osError), osError, path);
        }
        return false;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        Close();
        if (error != nullptr) {
            *error = CFileException(CFileException::accessDenied, EISDIR, path);
        }
        return false;
    }
    return true;
}

std::uint64_t CFile::GetLength() const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        const int osError = m_fd < 0 ? EBADF : errno;
        throw CFileException(FileCauseFromErrno(osError), osError, m_strPath);
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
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
        ::close(m_fd);
        m_fd = -1;
    }
}
