#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/framework/file_exception.h"
#include "platform/framework/interrupt_requests.h"
#include "platform/framework/os_file.h"
#include "platform/framework/os_file_errors.h"
#include "platform/framework/signal_requests.h"
#include "platform/framework/stdio_file.h"

namespace vexlor::framework {

namespace {

// How often the open of a FIFO that nobody reads yet is tried again: the bound on how late it sees its
// reader come, or a request.
constexpr int kReaderPollMilliseconds = 50;

bool IsFifo(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Opens without ever waiting in the system: a FIFO that nobody reads yet is tried again until its reader
// comes, as is an open that a signal interrupts; a cancel or quit request meanwhile ends the wait with
// WaitEndedByRequest. -1 with errno set on failure.
int OpenWhenReadFrom(const std::string& path, int flags) {
    const unsigned requests = InterruptRequestCount();
    for (;;) {
        const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
        if (fd >= 0) {
            return fd;
        }
        const int error = errno;
        const bool awaitsReader = error == ENXIO && IsFifo(path);
        if (error != EINTR && !awaitsReader) {
            errno = error;
            return -1;
        }
        if (InterruptRequestCount() != requests || IsQuitRequested()) {
            throw WaitEndedByRequest("A request ended the wait for a reader of the FIFO '" + path + "'.");
        }
        if (awaitsReader) {
            ::poll(nullptr, 0, kReaderPollMilliseconds);  // a signal ends the pause early
        }
    }
}

// Keeps other programs that lock it out of a regular file while it is open: an advisory lock, taken
// before anything is written or emptied. A pipe, a terminal or a device is shared by nature, and a
// file system without locks leaves the file unlocked. Throws sharingViolation when another holds it.
void LockExclusively(int fd, const std::string& path) {
    OsFileStatus status;
    if (!OsStatusOfFile(fd, status) || !status.isRegular) {
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        throw CFileException(CFileException::sharingViolation, 0, path);
    }
}

}  // namespace

CStdioFile::CStdioFile(const std::string& path, unsigned openFlags) : m_strPath(path) {
    int flags = O_CLOEXEC | O_NOCTTY;
    flags |= (openFlags & modeWrite) ? O_WRONLY : O_RDONLY;
    if (openFlags & modeCreate) {
        flags |= O_CREAT;  // emptied below, once the file is taken
    }
    m_fd = OpenWhenReadFrom(path, flags);
    if (m_fd < 0) {
        ThrowFileErrorFromErrno(path);
    }
    try {
        // Opened without waiting; written with waiting, as a pipe's or a terminal's writer does.
        if (::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            ThrowFileErrorFromErrno(path);
        }
        if (openFlags & shareExclusive) {
            LockExclusively(m_fd, path);
        }
        if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate)) {
            Truncate();
        }
    } catch (const CFileException&) {
        OsClose(m_fd);
        m_fd = -1;
        throw;
    }
    m_buffer.reserve(kFlushThreshold + 1024);
}

}  // namespace vexlor::framework
