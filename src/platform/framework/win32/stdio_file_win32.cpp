#include <fcntl.h>
#include <share.h>
#include <stdlib.h>

#include <cerrno>

#include "platform/framework/file_exception.h"
#include "platform/framework/os_file.h"
#include "platform/framework/os_file_errors.h"
#include "platform/framework/stdio_file.h"
#include "platform/framework/win32/crt_file.h"
#include "platform/framework/win32/windows_api.h"

namespace vexlor::framework {

// share-exclusive keeps every other opener out while the report is written, as the original did; a
// file that another program has open is refused as in use. Opening never waits: a pipe at a path
// is there or not.
CStdioFile::CStdioFile(const std::string& path, unsigned openFlags) : m_strPath(path) {
    int flags = (openFlags & modeWrite) ? _O_WRONLY : _O_RDONLY;
    if (openFlags & modeCreate) {
        flags |= (openFlags & modeNoTruncate) ? _O_CREAT : _O_CREAT | _O_TRUNC;
    }
    m_fd = OpenCrtFile(path, flags, (openFlags & shareExclusive) ? _SH_DENYRW : _SH_DENYNO);
    if (m_fd < 0) {
        if (errno == EACCES && _doserrno == ERROR_SHARING_VIOLATION) {
            CFileException inUse(CFileException::sharingViolation, 0, path);
            inUse.m_strSystemReason = OsLastFailureText();
            throw inUse;
        }
        ThrowFileErrorFromErrno(path);
    }
    m_buffer.reserve(kFlushThreshold + 1024);
}

}  // namespace vexlor::framework
