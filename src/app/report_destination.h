#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/report_creation.h"
#include "platform/framework/stdio_file.h"
#include "platform/framework/text_output.h"
#include "report/json_report.h"
#include "report/sarif_report.h"
#include "report/scan_report.h"

namespace vexlor::app {

// Where a machine report (JSON, SARIF) goes: a file created as the text report is, or standard output.
class ReportDestination : public framework::TextOutput {
public:
    // "-" is standard output; any other path is created by CreateReportFile, which refuses the protected
    // files (ReportPathRefused) and raises CFileException when it cannot.
    ReportDestination(const std::string& path, const std::vector<ProtectedFile>& protectedFiles);

    void WriteString(std::string_view text) override;
    // Flushes and closes the file (standard output is only flushed); a failure raises CFileException.
    void Close();

private:
    std::unique_ptr<framework::CStdioFile> m_file;  // null for standard output
};

// The JSON and SARIF reports of a run, each with the file it goes to; either may be missing.
struct MachineReports {
    std::unique_ptr<ReportDestination> jsonFile;
    std::unique_ptr<ReportDestination> sarifFile;
    std::unique_ptr<report::JsonReport> json;
    std::unique_ptr<report::SarifReport> sarif;

    // Makes the writers of the files there are and adds them to the set; std::runtime_error when the
    // system does not know the code page.
    void AddWritersTo(report::ScanReportSet& reports, const std::string& codePage);
    // Closes the files there are; a failure raises CFileException.
    void Close();
};

// The path of a machine report: none when it was not asked for, the path given ("-" included), or for
// an empty request the report's path with its extension replaced, so that out.txt gives out.json.
std::optional<std::string> MachineReportPath(const std::optional<std::string>& requested, const std::string& reportPath,
                                             const char* extension);

// The protected files and the given reports: a machine report must not be written over any of them.
std::vector<ProtectedFile> WithReports(std::vector<ProtectedFile> protectedFiles,
                                       const std::vector<std::string>& reportPaths);

}  // namespace vexlor::app
