#include <io.h>

#include <cerrno>
#include <optional>

#include "platform/framework/byte_file.h"
#include "platform/framework/os_file.h"
#include "platform/framework/os_file_errors.h"

namespace {

struct Refusal {
    CFileException::Cause cause;
    int osError;
};

// Why a file of this kind is not read as bytes (a folder, a device); none for a regular file.
std::optional<Refusal> RefusalOf(const OsFileStatus& status) {
    if (status.isRegular) {
        return std::nullopt;
    }
    if (status.isDirectory) {
        return Refusal{CFileException::badPath, EISDIR};
    }
    return Refusal{CFileException::notRegularFile, 0};
}

}  // namespace

CFile::~CFile() {
    Close();
}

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
    if (path.empty()) {
        return fail({CFileException::fileNotFound, ENOENT});
    }
    OsFileStatus status;
    if (OsStatusOfPath(path, status)) {
        if (const auto refusal = RefusalOf(status)) {
            return fail(*refusal);
        }
    }
    // Open flags 0 are the compatibility share mode, which keeps every other opener out while the file is read.
    m_fd = OsOpenForReading(path, OsReadShare::Exclusive);
    if (m_fd < 0 || !OsStatusOfFile(m_fd, status)) {
        const int osError = errno;
        return fail({FileCauseFromErrno(osError), osError});
    }
    if (const auto refusal = RefusalOf(status)) {
        return fail(*refusal);
    }
    return true;
}

std::uint64_t CFile::GetLength() const {
    OsFileStatus status;
    if (m_fd < 0 || !OsStatusOfFile(m_fd, status)) {
        const int osError = m_fd < 0 ? EBADF : errno;
        throw CFileException(FileCauseFromErrno(osError), osError, m_strPath);
    }
    return status.size;
}
