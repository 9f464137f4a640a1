#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <utility>

#include "platform/dao/jet/mdb_platform.h"
#include "platform/dao/text/code_page.h"

namespace dao::jet {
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

}  // namespace dao::jet
