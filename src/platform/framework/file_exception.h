#pragma once

#include <string>

// A failure of the file layer: which file, what went wrong, and the system's error number.
class CFileException {
public:
    enum Cause { none = 0, genericException, fileNotFound, badPath, accessDenied, diskFull, endOfFile };

    CFileException() = default;
    CFileException(Cause cause, int osError, std::string fileName);

    Cause m_cause = none;
    int m_lOsError = 0;
    std::string m_strFileName;

    // A readable account of the failure, e.g. "Cannot write /tmp/x: No space left on device".
    std::string Describe() const;
};
