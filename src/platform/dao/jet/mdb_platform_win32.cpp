#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <utility>

#include "platform/dao/jet/mdb_platform.h"
#include "platform/dao/text/code_page.h"
#include "platform/framework/win32/ansi_text.h"

using vexlor::framework::WideFromAnsi;

// libmdb's fopen and stat of the database path (linked with --wrap): the run-time library's ANSI calls
// stop at MAX_PATH characters and its stat refuses the "\\?\" form of a longer path, so both go to wide
// calls that take it. Only what libmdb looks at is filled in: that the file is there, its kind and size.
extern "C" {
FILE* __wrap_fopen(const char* name, const char* mode) {
    return _wfopen(WideFromAnsi(name).c_str(), WideFromAnsi(mode).c_str());
}

namespace {
int LongPathStat(const char* name, struct _stat64* status) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WideFromAnsi(name).c_str(), GetFileExInfoStandard, &data)) {
        errno = ENOENT;
        return -1;
    }
    *status = {};
    const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status->st_mode = static_cast<unsigned short>(folder ? _S_IFDIR : _S_IFREG);
    status->st_size = static_cast<__int64>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    return 0;
}
}  // namespace

// libmdb's stat is imported from the run-time library: its import pointer is the one replaced.
int (*__wrap___imp__stat64)(const char*, struct _stat64*) = LongPathStat;
}

namespace vexlor::dao::jet {
// The run-time library's standard streams cannot be re-pointed, and redirecting their descriptors
// costs system calls on every row: the streams' own descriptor numbers are switched to NUL instead
// (msvcrt's FILE, which MinGW-w64 builds against by default).
QuietOutput::QuietOutput() : m_savedOutput(-1), m_savedError(-1) {
    static const int nullDevice = _open("NUL", _O_WRONLY);
    if (nullDevice >= 0) {
        std::fflush(stdout);
        std::fflush(stderr);
        m_savedOutput = std::exchange(stdout->_file, nullDevice);
        m_savedError = std::exchange(stderr->_file, nullDevice);
    }
}

QuietOutput::~QuietOutput() {
    if (m_savedOutput >= 0) {
        std::fflush(stdout);
        std::fflush(stderr);
        stdout->_file = static_cast<int>(m_savedOutput);
        stderr->_file = static_cast<int>(m_savedError);
    }
}

// A build without iconv chooses its conversion itself.
void UseCodePageForNames(MdbHandle& /*handle*/, const CodePage& /*codePage*/, const JetHeader& /*header*/) {
}

// Such a build gives UTF-8 names (Jet3 files of other code pages than 1252 give their bytes unchanged).
std::string ColumnNameInCodePage(const char* libraryName, const CodePage& codePage) {
    const std::string name = libraryName;
    const int length = static_cast<int>(name.size());
    const int characters = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), length, nullptr, 0);
    if (characters <= 0) {
        return name;
    }
    std::wstring wide(static_cast<std::size_t>(characters), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), length, wide.data(), characters);
    std::string converted;
    converted.reserve(wide.size());
    for (const wchar_t character : wide) {
        converted += codePage.FromUnicode(static_cast<char16_t>(character));
    }
    return converted;
}

}  // namespace vexlor::dao::jet
