#pragma once

// The app layer (src/app): the program itself. It parses the command line, runs the validation,
// the scan loop and the report, and owns the run's state (command line, scan state, open database).
// It may use every layer below: ui, scanner, database, decoding, resources and platform.

#include <string>

#include "app/scan_command_line_info.h"
#include "database/database_validation.h"
#include "platform/framework/application.h"
#include "scanner/scan_state.h"

class CScanProgressDlg;
class FrontEnd;
class TextOutput;
struct ScanEnding;
struct Settings;

// The application object: parses the command line, then runs the whole scan in Run with the settings,
// showing everything through the front end. main owns it and both of those; a test can drive it
// in-process through AfxWinMain.
class CScanApp : public CWinApp {
public:
    CScanApp(const Settings& settings, FrontEnd& frontEnd)
        : m_settings(settings), m_frontEnd(frontEnd), m_commandLine(frontEnd) {}
    ~CScanApp() override = default;

    // Parses the command line; an invalid one shows the usage box and throws ProgramEnd.
    bool InitInstance() override;
    // Validates the database and writes the report; the exit code: 1 when the validation failed, the report
    // could not be created or written or another program holds it, or a database error ended the scan (each
    // shown in a box).
    int Run() override;

    const CScanCommandLineInfo& CommandLine() const { return m_commandLine; }

private:
    // The database-error region of the run: queries, scan loop, closing the database. It notes in the
    // ending the number of scripts once they are counted, and what stopped the loop before their end.
    // scanThreads: the threads that scan the scripts.
    static void ScanAllScripts(ValidatedDatabase& database, ScanState& scan, TextOutput& report,
                               CScanProgressDlg& dialog, ScanEnding& ending, int scanThreads);

    const Settings& m_settings;
    FrontEnd& m_frontEnd;
    CScanCommandLineInfo m_commandLine;
};
