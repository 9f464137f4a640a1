/*
 * Carries the JSON and SARIF output of a scan to files of their own or to standard output.
 * MachineReportPath settles where a report goes and WithReports lists the files it must not
 * replace. A ReportDestination then opens its target, and AddWritersTo puts a writer in front of
 * each one. Close comes last, because output still buffered can fail as late as that.
 */
#include "app/report_destination.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/framework/file_exception.h"

namespace vexlor::app {

using framework::CFileException;
using report::JsonReport;
using report::SarifReport;
using report::ScanReportSet;

namespace {

constexpr const char* kStandardOutput = "-";
constexpr const char* kStandardOutputName = "standard output";
constexpr const char* kIsAnotherReport =
    "The report file '%s' is the report '%s' of the same scan. Choose another report file.";

[[noreturn]] void ThrowStandardOutputFailure() {
    // errno must still hold the reason left by the failed stdio call, so nothing may run between
    // the two.
    throw CFileException(CFileException::genericException, errno, kStandardOutputName);
}

}  // namespace

ReportDestination::ReportDestination(const std::string& path, const std::vector<ProtectedFile>& protectedFiles) {
    if (path != kStandardOutput) {
        m_file = CreateReportFile(path, protectedFiles);
    }
}

void ReportDestination::WriteString(std::string_view text) {
    // A null m_file is what selects standard output, here and in Close.
    if (m_file) {
        m_file->WriteString(text);
    } else if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        ThrowStandardOutputFailure();
    }
}

void ReportDestination::Close() {
    if (m_file) {
        m_file->Close();
    } else if (std::fflush(stdout) != 0) {
        ThrowStandardOutputFailure();
    }
}

void MachineReports::AddWritersTo(ScanReportSet& reports, const std::string& codePage) {
    if (jsonFile) {
        json = std::make_unique<JsonReport>(*jsonFile, codePage);
        reports.Add(*json);
    }
    if (sarifFile) {
        sarif = std::make_unique<SarifReport>(*sarifFile, codePage);
        reports.Add(*sarif);
    }
}

void MachineReports::Close() {
    for (ReportDestination* file : {jsonFile.get(), sarifFile.get()}) {
        if (file != nullptr) {
            file->Close();
        }
    }
}

std::optional<std::string> MachineReportPath(const std::optional<std::string>& requested, const std::string& reportPath,
                                             const char* extension) {
    if (!requested || !requested->empty()) {
        return requested;
    }
    // Only the last extension is replaced: out.v1.txt with .json gives out.v1.json, and a name
    // without one gains it.
    return std::filesystem::path(reportPath).replace_extension(extension).string();
}

std::vector<ProtectedFile> WithReports(std::vector<ProtectedFile> protectedFiles,
                                       const std::vector<std::string>& reportPaths) {
    for (const std::string& path : reportPaths) {
        // Standard output is no file that could be overwritten, so it needs no protection.
        if (path != kStandardOutput) {
            protectedFiles.push_back({path, kIsAnotherReport});
        }
    }
    return protectedFiles;
}

}  // namespace vexlor::app
