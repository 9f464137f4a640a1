#include "app/report_creation.h"

#include "platform/framework/file_exception.h"
#include "platform/framework/file_identity.h"
#include "platform/framework/text_format.h"

namespace vexlor::app {

using framework::CFileException;
using framework::CStdioFile;
using framework::FileIdentity;
using framework::FormatText;

namespace {

constexpr unsigned kReportFlags = CStdioFile::modeCreate | CStdioFile::modeNoTruncate | CStdioFile::modeWrite |
                                  CStdioFile::shareExclusive | CStdioFile::typeText;

void RefuseWhenProtected(const std::string& reportPath, const FileIdentity& report,
                         const std::vector<ProtectedFile>& protectedFiles) {
    for (const ProtectedFile& file : protectedFiles) {
        if (report.IsSameFileAs(FileIdentity::OfPath(file.path))) {
            throw ReportPathRefused(FormatText(file.refusalFormat, reportPath.c_str(), file.path.c_str()));
        }
    }
}

}  // namespace

std::unique_ptr<CStdioFile> CreateReportFile(const std::string& reportPath,
                                             const std::vector<ProtectedFile>& protectedFiles) {
    // By path first, so that a protected file that does not exist is not created; then what was
    // opened, in case the path changed in between; only then is the file emptied.
    RefuseWhenProtected(reportPath, FileIdentity::OfPath(reportPath), protectedFiles);
    auto report = std::make_unique<CStdioFile>(reportPath, kReportFlags);
    RefuseWhenProtected(reportPath, report->Identity(), protectedFiles);
    report->Truncate();
    return report;
}

std::string ReportCannotBeCreatedText(const std::string& reportPath, const CFileException& error) {
    if (error.m_cause == CFileException::sharingViolation) {
        return "The report file '" + reportPath + "' is in use by another program.";
    }
    return "The report file '" + reportPath + "' cannot be created: " + error.Reason() + ".";
}

}  // namespace vexlor::app
