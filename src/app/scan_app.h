#pragma once

// The app layer (src/app): the program itself. It parses the command line, runs the validation,
// the scan loop and the report, and owns the run's state (command line, scan state, open database).
// It may use every layer below: ui, scanner, database, decoding, resources and platform.

#include <string>
#include <vector>

#include "app/program_settings.h"
#include "app/scan_command_line_info.h"
#include "database/database_validation.h"
#include "platform/framework/application.h"
#include "scanner/scan_state.h"

namespace vexlor::framework {
class FrontEnd;
}  // namespace vexlor::framework
namespace vexlor::ui {
class CScanProgressDlg;
}  // namespace vexlor::ui
namespace vexlor::report {
class ScanReport;
struct ScanEnding;
}  // namespace vexlor::report

namespace vexlor::app {

struct Settings;

struct MachineReports;
struct ProtectedFile;

// The application object: parses the command line, then runs the whole scan in Run with the settings,
// showing everything through the front end. main owns it and both of those; a test can drive it
// in-process through AfxWinMain.
class CScanApp : public framework::CWinApp {
public:
    CScanApp(const Settings& settings, framework::FrontEnd& frontEnd)
        : CWinApp(kApplicationName), m_settings(settings), m_frontEnd(frontEnd), m_commandLine(frontEnd) {}
    ~CScanApp() override = default;

    // Parses the command line; an invalid one shows the usage box and throws ProgramEnd.
    bool InitInstance() override;
    // Validates the database and writes the reports; the exit code: 1 when the validation failed, a report
    // could not be created or written or another program holds it, or a database error ended the scan (each
    // shown in a box); 2 with --fail-on-findings when the scan finished and found something; else 0.
    int Run() override;

    const CScanCommandLineInfo& CommandLine() const { return m_commandLine; }

private:
    // The database-error region of the run: queries, scan loop, closing the database. It notes in the
    // ending the number of scripts once they are counted, and what stopped the loop before their end.
    // scanThreads: the threads that scan the scripts.
    static void ScanAllScripts(database::ValidatedDatabase& database, scanner::ScanState& scan,
                               report::ScanReport& report, ui::CScanProgressDlg& dialog, report::ScanEnding& ending,
                               int scanThreads);
    // Creates the JSON and SARIF files the command line asks for; false when one was refused or could not be
    // created (its box shown).
    bool CreateMachineReportFiles(const std::string& reportPath, const std::vector<ProtectedFile>& protectedFiles,
                                  MachineReports& machine);
    // Runs create, which makes a report file; a refused path or a failure shows its box and gives null.
    template <typename Create>
    auto CreateShownReport(const std::string& path, Create create) -> decltype(create());

    const Settings& m_settings;
    framework::FrontEnd& m_frontEnd;
    CScanCommandLineInfo m_commandLine;
};

}  // namespace vexlor::app
