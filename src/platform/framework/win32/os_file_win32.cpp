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

namespace vexlor::framework {

namespace {

// The run-time library's calls take an unsigned count: larger transfers are made in parts by the callers.
constexpr std::size_t kLargestTransfer = 0x40000000;

// The run-time library leaves the system's error code of a failed call in _doserrno, and 0 for a failure
// of its own: each call below starts from 0 so that an older code is never taken for its reason.
void ForgetSystemError() {
    _doserrno = 0;
}

void Fill(const struct _stat64& info, OsFileStatus& status) {
    status.isDirectory = (info.st_mode & _S_IFMT) == _S_IFDIR;
    status.isRegular = (info.st_mode & _S_IFMT) == _S_IFREG;
    status.size = static_cast<std::uint64_t>(info.st_size);
}

// A path in the "\\?\" form names a file or a folder (no device has one); errno and _doserrno as a failed
// stat would leave them.
bool StatusOfLongPath(const std::wstring& path, OsFileStatus& status) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        _doserrno = static_cast<unsigned long>(error);
        errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
                : error == ERROR_ACCESS_DENIED                                 ? EACCES
                                                                               : EIO;
        return false;
    }
    status.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.isRegular = !status.isDirectory;
    status.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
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
    const std::wstring openable = OpenableWidePath(path);
    ForgetSystemError();
    if (IsExtendedLengthPath(openable)) {
        return StatusOfLongPath(openable, status);
    }
    struct _stat64 info {};
    if (_wstat64(openable.c_str(), &info) != 0) {
        return false;
    }
    Fill(info, status);
    return true;
}

bool OsStatusOfFile(int descriptor, OsFileStatus& status) {
    struct _stat64 info {};
    ForgetSystemError();
    if (_fstat64(descriptor, &info) != 0) {
        return false;
    }
    Fill(info, status);
    return true;
}

long long OsReadAt(int descriptor, void* buffer, std::size_t size, std::uint64_t offset) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    ForgetSystemError();
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const auto wanted = static_cast<DWORD>(std::min(size, kLargestTransfer));
    DWORD got = 0;
    if (!ReadFile(handle, buffer, wanted, &got, &position)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF) {
            return 0;
        }
        _doserrno = static_cast<unsigned long>(error);
        errno = EIO;
        return -1;
    }
    return got;
}

long long OsRead(int descriptor, void* buffer, std::size_t size) {
    ForgetSystemError();
    return _read(descriptor, buffer, static_cast<unsigned>(std::min(size, kLargestTransfer)));
}

long long OsWrite(int descriptor, const void* buffer, std::size_t size) {
    ForgetSystemError();
    return _write(descriptor, buffer, static_cast<unsigned>(std::min(size, kLargestTransfer)));
}

bool OsTruncate(int descriptor) {
    ForgetSystemError();
    return _chsize_s(descriptor, 0) == 0;
}

bool OsClose(int descriptor) {
    ForgetSystemError();
    return _close(descriptor) == 0;
}

std::string OsLastFailureText() {
    const auto error = static_cast<DWORD>(_doserrno);
    if (error == 0) {
        return {};
    }
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words(text != nullptr ? text : L"", length);
    LocalFree(text);
    // The texts end with a full stop and a line end; the callers put them inside their own sentences.
    words.erase(words.find_last_not_of(L". \r\n") + 1);
    return AnsiFromWideLossy(words);
}

std::string OsReopenPath(int /*descriptor*/, const std::string& path) {
    // The file was opened with every share allowed, so its path opens it again. libmdb opens it by its ANSI
    // path through the run-time library, which stops at MAX_PATH characters: a longer one is given in the
    // form Windows opens it by.
    return AnsiFromWide(OpenableWidePath(path)).value_or(path);
}

}  // namespace vexlor::framework
