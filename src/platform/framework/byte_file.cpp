#include "platform/framework/byte_file.h"

#include <cerrno>
#include <optional>

#include "platform/framework/file_exception.h"
#include "platform/framework/os_file.h"
#include "platform/framework/os_file_errors.h"

namespace vexlor::framework {

namespace {

struct Refusal {
    CFileException::Cause cause;
    int osError;
};

// Why a file of this kind is not read as bytes (a folder, a pipe, a device, a socket); none for a regular file.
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

bool CFile::Open(const std::string& path, CFileException* error) {
    Close();
    m_strPath = path;
    const auto fail = [&](const CFileException& failure) {
        Close();
        if (error != nullptr) {
            *error = failure;
        }
        return false;
    };
    const auto refuse = [&](Refusal refusal) { return fail(CFileException(refusal.cause, refusal.osError, path)); };
    if (path.empty()) {
        return refuse({CFileException::fileNotFound, ENOENT});
    }
    // The kind is looked at before the open, which could wait for a FIFO's writer or wake a device,
    // and again on what was opened (without waiting), in case the path changed in between.
    OsFileStatus status;
    if (OsStatusOfPath(path, status)) {
        if (const auto refusal = RefusalOf(status)) {
            return refuse(*refusal);
        }
    }
    m_fd = OsOpenBytesForReading(path);
    if (m_fd < 0 || !OsStatusOfFile(m_fd, status)) {
        return fail(FileErrorFromErrno(path));
    }
    if (const auto refusal = RefusalOf(status)) {
        return refuse(*refusal);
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

std::size_t CFile::Read(void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const long long n = OsRead(m_fd, bytes + done, count - done);
        if (n < 0) {
            ThrowFileErrorFromErrno(m_strPath);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t maxSize, CFileException& failure) {
    CFile file;
    if (!file.Open(path, &failure)) {
        return std::nullopt;
    }
    const std::uint64_t length = file.GetLength();
    if (length > maxSize) {
        failure = CFileException(CFileException::genericException, EFBIG, path);
        return std::nullopt;
    }
    // The text has the length the file had when it was opened, whatever the read gives.
    std::string contents(static_cast<std::size_t>(length), '\0');
    file.Read(contents.data(), contents.size());
    file.Close();
    return contents;
}

void CFile::Close() {
    if (m_fd >= 0) {
        OsClose(m_fd);
        m_fd = -1;
    }
}

}  // namespace vexlor::framework
