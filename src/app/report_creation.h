#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/protected_files.h"
#include "platform/framework/stdio_file.h"

namespace vexlor::framework {
class CFileException;
}  // namespace vexlor::framework

namespace vexlor::app {

// The report path names a protected file; what() is the box text.
class ReportPathRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates the report at the path, anew: an existing file is emptied, a pipe or a terminal
// (/dev/stdout) is written as it is, a FIFO once its reader comes. Throws ReportPathRefused, before
// anything is written or emptied, when the path is one of the protected files (compared as files: the
// inode of what exists, the resolved path of what does not); CFileException when the file cannot be
// created or another program holds it (sharingViolation, also before anything is emptied);
// WaitEndedByRequest when a cancel or quit request ends the wait for a FIFO's reader.
std::unique_ptr<framework::CStdioFile> CreateReportFile(const std::string& reportPath,
                                                        const std::vector<ProtectedFile>& protectedFiles);

// The box text for a report that cannot be created: "The report file '...' cannot be created: <reason>.",
// or "The report file '...' is in use by another program." when another program holds it.
std::string ReportCannotBeCreatedText(const std::string& reportPath, const framework::CFileException& error);

}  // namespace vexlor::app
