/*
 * Implements the file calls on the Windows run-time library's descriptors. Reading at an offset
 * goes to ReadFile on the underlying handle instead, so that function has to set errno itself for
 * its callers.
 */
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/framework/os_file.h"
#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/crt_file.h"
#include "platform/framework/win32/windows_api.h"

namespace {

// The run-time library's calls take an unsigned count: larger transfers are made in parts by the callers.
constexpr std::size_t kLargestTransfer = 0x40000000;

// The type bits are compared under their mask, as they are values and not independent flags; a
// pipe or a character device sets neither bool.
void Fill(const struct _stat64& info, OsFileStatus& status) {
    status.isDirectory = (info.st_mode & _S_IFMT) == _S_IFDIR;
    status.isRegular = (info.st_mode & _S_IFMT) == _S_IFREG;
    status.size = static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

int OsOpenForReading(const std::string& path, OsReadShare share) {
    return OpenCrtFile(path, _O_RDONLY, share == OsReadShare::Exclusive ? _SH_DENYRW : _SH_DENYNO);
}

int OsOpenBytesForReading(const std::string& path) {
    // The compatibility share mode keeps every other opener out while the file is read.
    return OsOpenForReading(path, OsReadShare::Exclusive);
}

bool OsStatusOfPath(const std::string& path, OsFileStatus& status) {
    struct _stat64 info {};
    if (_wstat64(WideFromAnsi(path).c_str(), &info) != 0) {
        return false;
    }
    Fill(info, status);
    return true;
}

bool OsStatusOfFile(int descriptor, OsFileStatus& status) {
    struct _stat64 info {};
    if (_fstat64(descriptor, &info) != 0) {
        return false;
    }
    Fill(info, status);
    return true;
}

long long OsReadAt(int descriptor, void* buffer, std::size_t size, std::uint64_t offset) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    OVERLAPPED position{};
    // The 64-bit offset travels in two halves: 0x100000005 gives Offset 5 and OffsetHigh 1. On a
    // synchronous handle the read also moves the file position, which a later OsRead continues
    // from.
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // Limited before the cast: a size of exactly 4 GiB would otherwise become 0 and look like the
    // end of the file.
    const auto wanted = static_cast<DWORD>(std::min(size, kLargestTransfer));
    DWORD got = 0;
    if (!ReadFile(handle, buffer, wanted, &got, &position)) {
        // With an explicit offset, a read starting at or past the end fails with this code, while
        // callers expect a count of 0.
        if (GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        errno = EIO;
        return -1;
    }
    return got;
}

long long OsRead(int descriptor, void* buffer, std::size_t size) {
    // The limit also keeps the count within the int that _read returns; a 3 GiB request yields at
    // most 1 GiB, so callers must loop.
    return _read(descriptor, buffer, static_cast<unsigned>(std::min(size, kLargestTransfer)));
}

long long OsWrite(int descriptor, const void* buffer, std::size_t size) {
    return _write(descriptor, buffer, static_cast<unsigned>(std::min(size, kLargestTransfer)));
}

bool OsTruncate(int descriptor) {
    // _chsize_s returns an error number on failure, not -1, hence the comparison with 0.
    return _chsize_s(descriptor, 0) == 0;
}

bool OsClose(int descriptor) {
    return _close(descriptor) == 0;
}

std::string OsReopenPath(int /*descriptor*/, const std::string& path) {
    // The file was opened with every share allowed, so its path opens it again.
    return path;
}
