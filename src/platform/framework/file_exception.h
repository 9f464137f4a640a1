#pragma once

#include <string>

namespace vexlor::framework {

// A failure of the file layer: which file, what went wrong, and the system's error number.
class CFileException {
public:
    // notRegularFile: a pipe, a device, a socket or a folder where only a regular file will do;
    // sharingViolation: another program holds the file that was to be taken exclusively.
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        accessDenied,
        diskFull,
        endOfFile,
        notRegularFile,
        sharingViolation
    };

    CFileException() = default;
    CFileException(Cause cause, int osError, std::string fileName);

    Cause m_cause = none;
    int m_lOsError = 0;
    std::string m_strFileName;
    // The system's own words for the failure where it gave some (Windows' message texts), else empty.
    std::string m_strSystemReason;

    // Why it failed, in the system's words where it gave some: "Permission denied", "No space left on device"
    // (on Windows "Access is denied", "There is not enough space on the disk").
    std::string Reason() const;
    // A readable account of the failure, e.g. "File error on '/tmp/x': No space left on device".
    std::string Describe() const;
};

}  // namespace vexlor::framework
