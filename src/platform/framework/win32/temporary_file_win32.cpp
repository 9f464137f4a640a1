#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/framework/temporary_file.h"
#include "platform/framework/win32/ansi_text.h"

namespace vexlor::framework {

namespace {

// The user's folder for temporary files (GetTempPathW), with its closing backslash; empty when unknown.
std::wstring WideTemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        return {};
    }
    return std::wstring(folder, length);
}

}  // namespace

std::string TemporaryFolder() {
    std::wstring folder = WideTemporaryFolder();
    if (folder.size() > 1 && folder.back() == L'\\') {
        folder.pop_back();
    }
    return AnsiFromWideLossy(folder);
}

// The C runtime's tmpfile() makes its file in the root of the current drive, where a user often
// may not write; this one goes to the user's folder for temporary files.
std::FILE* OpenTemporaryFile() {
    const std::wstring folder = WideTemporaryFolder();
    wchar_t path[MAX_PATH + 1];
    if (folder.empty() || GetTempFileNameW(folder.c_str(), L"vxl", 0, path) == 0) {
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

}  // namespace vexlor::framework
