#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/framework/interrupt_requests.h"
#include "platform/framework/os_file.h"

namespace vexlor::framework {

namespace {

void Fill(const struct stat& info, OsFileStatus& status) {
    status.isDirectory = S_ISDIR(info.st_mode);
    status.isRegular = S_ISREG(info.st_mode);
    status.size = static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

int OsOpenForReading(const std::string& path, OsReadShare /*share*/) {
    // POSIX has no share modes; the reader holds the file it opened even when it is replaced. Opened
    // without blocking, so that a FIFO put in the file's place does not wait for a writer (the caller
    // checks what it opened), then made blocking for the reads; an open that a signal interrupts is
    // made again unless a cancel or quit request came with it.
    const unsigned requests = InterruptRequestCount();
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR && InterruptRequestCount() == requests);
    if (descriptor < 0) {
        return -1;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

int OsOpenBytesForReading(const std::string& path) {
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool OsStatusOfPath(const std::string& path, OsFileStatus& status) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    Fill(info, status);
    return true;
}

bool OsStatusOfFile(int descriptor, OsFileStatus& status) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        return false;
    }
    Fill(info, status);
    return true;
}

long long OsReadAt(int descriptor, void* buffer, std::size_t size, std::uint64_t offset) {
    return ::pread(descriptor, buffer, size, static_cast<off_t>(offset));
}

long long OsRead(int descriptor, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

long long OsWrite(int descriptor, const void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t written = ::write(descriptor, buffer, size);
        if (written >= 0 || errno != EINTR) {
            return written;
        }
    }
}

bool OsTruncate(int descriptor) {
    return ::ftruncate(descriptor, 0) == 0;
}

bool OsClose(int descriptor) {
    return ::close(descriptor) == 0 || errno == EINTR;
}

std::string OsLastFailureText() {
    // strerror's words for errno are the system's own here.
    return {};
}

std::string OsReopenPath(int descriptor, const std::string& path) {
    const std::string own = "/proc/self/fd/" + std::to_string(descriptor);
    return ::access(own.c_str(), R_OK) == 0 ? own : path;
}

}  // namespace vexlor::framework
