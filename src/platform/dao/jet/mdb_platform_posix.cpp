#include <cstdio>

#include "platform/dao/jet/mdb_platform.h"

namespace vexlor::dao::jet {

// glibc allows assigning the standard streams.
QuietOutput::QuietOutput()
    : m_savedOutput(reinterpret_cast<std::intptr_t>(stdout)), m_savedError(reinterpret_cast<std::intptr_t>(stderr)) {
    static FILE* const nullDevice = std::fopen("/dev/null", "w");
    if (nullDevice != nullptr) {
        stdout = nullDevice;
        stderr = nullDevice;
    }
}

QuietOutput::~QuietOutput() {
    stdout = reinterpret_cast<FILE*>(m_savedOutput);
    stderr = reinterpret_cast<FILE*>(m_savedError);
}

// The library converts column names with its iconv handle; point it at our code page instead of
// what the environment (MDBICONV) asks for.
void UseCodePageForNames(MdbHandle& handle, const CodePage& codePage, const JetHeader& header) {
    const std::string& codePageName = codePage.Name();
    if (handle.iconv_in != reinterpret_cast<iconv_t>(-1) && handle.iconv_in != iconv_t{}) {
        iconv_close(handle.iconv_in);
    }
    const std::string stored =
        header.version == JetVersion::Jet4 ? std::string("UCS-2LE") : "CP" + std::to_string(header.codePage);
    handle.iconv_in = iconv_open(codePageName.c_str(), stored.c_str());
    if (handle.iconv_in == reinterpret_cast<iconv_t>(-1)) {
        handle.iconv_in = iconv_open(codePageName.c_str(), "CP1252");
    }
}

std::string ColumnNameInCodePage(const char* libraryName, const CodePage& /*codePage*/) {
    return libraryName;
}

}  // namespace vexlor::dao::jet
