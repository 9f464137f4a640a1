#include "app/report_creation.h"

#include "database/database_validation.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/file_identity.h"
#include "platform/framework/text_format.h"

namespace {

constexpr const char* kIsTheDatabase = "The report file '%s' is the database file '%s'. Choose another report file.";
constexpr const char* kIsALinkedFile =
    "The report file '%s' is the file '%s' that the database links to. Choose another report file.";
constexpr const char* kIsTheSchemaFile =
    "The report file '%s' is the schema file '%s' named in the database. Choose another report file.";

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

std::vector<ProtectedFile> ProtectedFilesOf(const std::string& databasePath, const ValidatedDatabase& database) {
    std::vector<ProtectedFile> files{{databasePath, kIsTheDatabase}};
    for (std::string& linked : database.SharedDatabase->LinkedFiles()) {
        files.push_back({std::move(linked), kIsALinkedFile});
    }
    if (!database.ConnectionSettings.schemaFilePath.empty()) {
        files.push_back({database.ConnectionSettings.schemaFilePath, kIsTheSchemaFile});
    }
    return files;
}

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
