/*
 * Keeps the cause, error number and path of a file failure and words it on demand, trying the
 * system's text first, then errno's, then a phrase for the cause.
 */
#include "platform/framework/file_exception.h"

#include <cstring>

namespace vexlor::framework {

CFileException::CFileException(Cause cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
}

std::string CFileException::Reason() const {
    if (!m_strSystemReason.empty()) {
        return m_strSystemReason;
    }
    // 0 means that no error number was recorded; strerror would word it as a success.
    if (m_lOsError != 0) {
        return std::strerror(m_lOsError);
    }
    switch (m_cause) {
    case notRegularFile:
        return "Not a regular file";
    case sharingViolation:
        return "In use by another program";
    case endOfFile:
        return "Unexpected end of file";
    default:
        return "Unknown error";
    }
}

std::string CFileException::Describe() const {
    return "File error on '" + m_strFileName + "': " + Reason();
}

}  // namespace vexlor::framework
