#include "platform/framework/file_exception.h"

#include <cstring>

CFileException::CFileException(Cause cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
}

std::string CFileException::Describe() const {
    std::string text = "File error on '" + m_strFileName + "'";
    if (m_lOsError != 0) {
        text += ": ";
        text += std::strerror(m_lOsError);
    }
    return text;
}
