#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/dao/jet/mdb_platform.h"
#include "platform/dao/text/code_page.h"

namespace dao::jet {
namespace {

// The run-time library's standard streams cannot be assigned: their descriptors are pointed at NUL.
std::intptr_t Redirect(int descriptor, int target) {
    const int saved = _dup(descriptor);
    if (saved >= 0) {
        _dup2(target, descriptor);
    }
    return saved;
}

void Restore(int descriptor, std::intptr_t saved) {
    if (saved >= 0) {
        _dup2(static_cast<int>(saved), descriptor);
        _close(static_cast<int>(saved));
    }
}

}  // namespace

QuietOutput::QuietOutput() : m_savedOutput(-1), m_savedError(-1) {
    static const int nullDevice = _open("NUL", _O_WRONLY);
    if (nullDevice >= 0) {
        std::fflush(stdout);
        std::fflush(stderr);
        m_savedOutput = Redirect(1, nullDevice);
        m_savedError = Redirect(2, nullDevice);
    }
}

QuietOutput::~QuietOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    Restore(1, m_savedOutput);
    Restore(2, m_savedError);
}

// A build without iconv chooses its conversion itself.
void UseCodePageForNames(MdbHandle& /*handle*/, const std::string& /*codePageName*/, const JetHeader& /*header*/) {
}

// Such a build gives UTF-8 names (Jet3 files of other code pages than 1252 give their bytes unchanged).
std::string ColumnNameInCodePage(const char* libraryName, const std::string& codePageName) {
    const std::string name = libraryName;
    const auto codePage = CodePage::Named(codePageName);
    const int length = static_cast<int>(name.size());
    const int characters = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), length, nullptr, 0);
    if (codePage == nullptr || characters <= 0) {
        return name;
    }
    std::wstring wide(static_cast<std::size_t>(characters), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), length, wide.data(), characters);
    std::string converted;
    converted.reserve(wide.size());
    for (const wchar_t character : wide) {
        converted += codePage->FromUnicode(static_cast<char16_t>(character));
    }
    return converted;
}

}  // namespace dao::jet
