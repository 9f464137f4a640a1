#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/framework/temporary_file.h"

// The C runtime's tmpfile() makes its file in the root of the current drive, where a user often
// may not write; this one goes to the user's folder for temporary files (GetTempPathW).
std::FILE* OpenTemporaryFile() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"vxl", 0, path) == 0) {
        errno = EACCES;
        return nullptr;
    }
    // "D": removed when closed; "T": kept in memory as far as the system can.
    std::FILE* file = _wfopen(path, L"w+bTD");
    if (file == nullptr) {
        DeleteFileW(path);
    }
    return file;
}

bool SeekTemporaryFile(std::FILE* file, std::uint64_t offset) {
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}
