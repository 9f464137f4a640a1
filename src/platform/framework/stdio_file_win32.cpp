#include <fcntl.h>
#include <share.h>

#include "platform/framework/os_file_errors.h"
#include "platform/framework/stdio_file.h"
#include "platform/framework/win32/crt_file.h"

// share-exclusive keeps every other opener out while the report is written, as the original did.
CStdioFile::CStdioFile(const std::string& path, unsigned openFlags) : m_strPath(path) {
    int flags = (openFlags & modeWrite) ? _O_WRONLY : _O_RDONLY;
    if (openFlags & modeCreate) {
        flags |= (openFlags & modeNoTruncate) ? _O_CREAT : _O_CREAT | _O_TRUNC;
    }
    m_fd = OpenCrtFile(path, flags, (openFlags & shareExclusive) ? _SH_DENYRW : _SH_DENYNO);
    if (m_fd < 0) {
        ThrowFileErrorFromErrno(path);
    }
    m_buffer.reserve(kFlushThreshold + 1024);
}
