#pragma once

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/command_line_info.h"

namespace vexlor::framework {
class FrontEnd;
}  // namespace vexlor::framework

namespace vexlor::app {

// The command line "-a {MDB-file} -r {report-file} [-k {keyword}]...": any error names the parameter and
// the reason on one line of the error stream, shows the usage box of the front end and ends the program
// with exit code 1 (ProgramEnd). --help and --version print to the output stream and end it with 0.
// Beside them the long options --json[=FILE], --sarif[=FILE], --quiet, --no-viewer and --fail-on-findings.
class CScanCommandLineInfo : public framework::CCommandLineInfo {
public:
    enum Pending : std::int32_t { None = 0, DatabasePath = 1, ReportPath = 2, Keyword = 3 };

    explicit CScanCommandLineInfo(framework::FrontEnd& frontEnd, std::ostream& out = std::cout,
                                  std::ostream& err = std::cerr)
        : m_frontEnd(frontEnd), m_out(out), m_err(err) {}
    ~CScanCommandLineInfo() override = default;

    void ParseParam(const std::string& param, bool isFlag, bool isLast) override;
    // A minus sign always starts an option; a slash does only where no value is expected and not in a
    // batch, so that absolute paths can follow -a and -r and be a batch's databases.
    bool IsFlagParameter(const std::string& rawParam) const override;

    std::string m_strDatabase;
    std::string m_strReport;
    std::string m_strKeywords;  // each keyword as a tab and the keyword in upper case
    std::int32_t m_nPending = None;
    // The machine reports asked for: empty for the path beside the text report, "-" for standard output.
    std::optional<std::string> m_strJsonPath;
    std::optional<std::string> m_strSarifPath;
    bool m_bQuiet = false;           // no progress and no completion box
    bool m_bNoViewer = false;        // never asks to open the report, never opens it
    bool m_bFailOnFindings = false;  // exit code 2 when a finished scan found something
    // --batch: the databases to scan, each as a run of its own, --jobs at a time; -r names their folder.
    bool m_bBatch = false;
    std::vector<std::string> m_batchDatabases;
    std::optional<int> m_nJobs;

private:
    // Writes the problem, shows the usage box, then throws ProgramEnd with exit code 1.
    [[noreturn]] void ShowUsageAndEnd(const std::string& problem) const;
    // Writes the text to the output stream and throws ProgramEnd: 0, or 1 when it could not be written.
    [[noreturn]] void PrintAndEnd(const std::string& text) const;
    void ParseOneParam(const std::string& param, bool isFlag, bool isLast);
    void ParseOption(const std::string& option);
    // "name" or "name=value" after the two minus signs.
    void ParseLongOption(const std::string& option);
    // --jobs=N, N from 1 to 8.
    void ParseJobs(const std::string& option, const std::optional<std::string>& value);
    // After the last parameter: what a batch cannot take, and two reports on standard output.
    void CheckBatch() const;
    // -a or -r: the value attached, else the next parameter; an attached value where one was given is an error.
    void ParsePathOption(Pending pending, bool valueAttached, const std::string& value, std::string& path);

    framework::FrontEnd& m_frontEnd;
    std::ostream& m_out;
    std::ostream& m_err;
};

// The text of the usage box.
extern const char* const kUsageText;
// What --help prints: the usage text, then every option.
std::string HelpText();

}  // namespace vexlor::app
