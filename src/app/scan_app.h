#pragma once

#include <string>

#include "app/scan_command_line_info.h"
#include "database/database_validation.h"
#include "platform/framework/application.h"

class CScanProgressDlg;
class TextOutput;

// The application object: parses the command line, then runs the whole scan in Run.
class CScanApp : public CWinApp, public CDatabaseValidation {
public:
    CScanApp() = default;
    ~CScanApp() override = default;

    bool InitInstance() override;
    int Run() override;

private:
    // The database-error region of the run: queries, scan loop, closing the database.
    void ScanAllScripts(TextOutput& report, CScanProgressDlg& dialog);
};

// The one application object and command-line object of the process.
extern CScanApp theApp;
extern CScanCommandLineInfo theCommandLine;

// Built-in paths, used when the command line gives none.
extern const char* const kDefaultDatabasePath;
extern const char* const kDefaultReportPath;
