/*
 * Turns the program's ANSI paths into UTF-16 ones that Windows can open, and opens descriptors by
 * them. OpenCrtFile sends its path through OpenableWidePath, which returns short or already
 * prefixed paths without making them absolute.
 */
#include "platform/framework/win32/crt_file.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/windows_api.h"

namespace vexlor::framework {

int OpenCrtFile(const std::string& path, int flags, int share) {
    int descriptor = -1;
    _doserrno = 0;
    const errno_t error = _wsopen_s(&descriptor, OpenableWidePath(path).c_str(), flags | _O_BINARY | _O_NOINHERIT,
                                    share, _S_IREAD | _S_IWRITE);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return descriptor;
}

std::wstring OpenableWidePath(const std::string& path) {
    std::wstring wide = WideFromAnsi(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    // The first call, given no buffer, returns a size that counts the closing zero; the second
    // returns the length without it, so the resize drops that zero. When the first call fails,
    // full is empty and the path goes back unprefixed.
    full.resize(size == 0 ? 0 : GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
    if (full.size() < MAX_PATH || IsExtendedLengthPath(full)) {
        return wide;
    }
    // \\server\share\a becomes \\?\UNC\server\share\a: the prefix takes the place of the two
    // leading backslashes.
    return full.starts_with(LR"(\\)") ? LR"(\\?\UNC\)" + full.substr(2) : LR"(\\?\)" + full;
}

bool IsExtendedLengthPath(std::wstring_view path) {
    return path.starts_with(LR"(\\?\)");
}

}  // namespace vexlor::framework
