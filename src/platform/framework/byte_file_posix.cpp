#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/framework/byte_file.h"
#include "platform/framework/os_file_errors.h"

CFile::~CFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

namespace {

struct Refusal {
    CFileException::Cause cause;
    int osError;
};

// Why a file of this kind is not read as bytes (a folder, a pipe, a device, a socket); none for a regular file.
std::optional<Refusal> RefusalOf(const struct stat& info) {
    if (S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        return Refusal{CFileException::badPath, EISDIR};
    }
    return Refusal{CFileException::notRegularFile, 0};
}

}  // namespace

bool CFile::Open(const std::string& path, unsigned /*openFlags*/, CFileException* error) {
    Close();
    m_strPath = path;
    const auto fail = [&](Refusal refusal) {
        Close();
        if (error != nullptr) {
            *error = CFileException(refusal.cause, refusal.osError, path);
        }
        return false;
    };
    const auto failFromErrno = [&] {
        const int osError = errno;
        return fail({FileCauseFromErrno(osError), osError});
    };
    if (path.empty()) {
        return fail({CFileException::fileNotFound, ENOENT});
    }
    // The kind is looked at before the open, which could wait for a FIFO's writer or wake a device,
    // and again on what was opened (without waiting), in case the path changed in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (const auto refusal = RefusalOf(info)) {
            return fail(*refusal);
        }
    }
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        return failFromErrno();
    }
    if (const auto refusal = RefusalOf(info)) {
        return fail(*refusal);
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
