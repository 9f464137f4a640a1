#include <algorithm>

#include "app/alias_query_lookup.h"
#include "app/out_of_memory.h"
#include "app/protected_files.h"
#include "app/report_creation.h"
#include "app/report_frame.h"
#include "app/scan_app.h"
#include "app/scan_ending.h"
#include "app/scan_pipeline.h"
#include "app/scan_queries.h"
#include "app/settled_paths.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_querydef.h"
#include "platform/dao/dao_recordset.h"
#include "platform/dao/dao_workspace.h"
#include "platform/framework/date_time.h"
#include "platform/framework/encoded_text_output.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/front_end.h"
#include "platform/framework/interrupt_requests.h"
#include "platform/framework/message_box.h"
#include "platform/framework/settings.h"
#include "platform/framework/stdio_file.h"
#include "platform/framework/text_format.h"
#include "scanner/statement_scanner.h"
#include "ui/scan_progress_dlg.h"

namespace {

// The engine reads texts in the code page setting and waits for a data source the login time-out
// (a negative one counts as none).
CDaoWorkspace WorkspaceFrom(const Settings& settings) {
    CDaoWorkspace workspace;
    workspace.SetCodePage(settings.codePage);
    workspace.SetLoginTimeout(static_cast<unsigned>(std::max(0, settings.odbcLoginTimeoutSeconds)));
    return workspace;
}

// A script's name or source as text; a Null value is scanned as the empty text.
std::string FieldText(CDaoRecordset& records, const char* field) {
    COleVariant value = records.GetFieldValue(field);
    if (value.IsNull()) {
        return {};
    }
    value.ChangeType(VT_BSTR);
    return value.TakeText();
}

// The scripts query's rows as the scan reads them.
class ScriptRecords : public ScriptRows {
public:
    explicit ScriptRecords(CDaoRecordset& scripts) : m_scripts(scripts) {}
    bool IsEOF() override { return m_scripts.IsEOF(); }
    std::string Name() override { return FieldText(m_scripts, "[ZV_NAME]"); }
    std::string Source() override { return FieldText(m_scripts, "[SOURCE_CODE]"); }
    DeferredText DeferredSource() override { return m_scripts.GetDeferredFieldText("[SOURCE_CODE]"); }
    void MoveNext() override { m_scripts.MoveNext(); }

private:
    CDaoRecordset& m_scripts;
};

std::int32_t CountScripts(CDaoDatabase& database) {
    CDaoRecordset countSet(&database);
    countSet.Open(dbOpenSnapshot, kCountScriptsSql, dbReadOnly);
    COleVariant count = countSet.GetFieldValue("[COUNT]");
    count.ChangeType(VT_I4);
    countSet.Close();
    return count.Long();
}

// Pumps the dialog's messages before a script; the request that stops the scan there, if any.
std::optional<ScanEnding::Stop> StopRequestOf(CScanProgressDlg& dialog) {
    if (!dialog.PumpMessages()) {
        return ScanEnding::Stop::QuitRequest;
    }
    if (dialog.m_bCancelled) {
        return ScanEnding::Stop::Cancelled;
    }
    return std::nullopt;
}

// A stopped scan's box says so in place of "The scan is completed." and offers the report all the same.
std::string CompletionText(const std::string& reportPath, const ScanEnding& ending, std::int32_t scriptsScanned) {
    const std::string outcome =
        ending.stop ? StoppedScanSentence(*ending.stop, ending.scriptCount, scriptsScanned) : "The scan is completed.";
    return outcome + "\r\nPlease read the report in file " + reportPath +
           "\r\n\r\nClick OK to view the report in NotePad, click Cancel to quit.";
}

std::string ViewerCannotStartText(const StartFailure& failure) {
    return "The viewer '" + failure.program + "' cannot be started to show the report: " + failure.reason + ".";
}

std::string CannotBeWrittenText(const std::string& reportPath, const CFileException& error) {
    return "The report file '" + reportPath + "' cannot be written: " + error.Reason() +
           ".\r\nThe report is incomplete.";
}

}  // namespace

int CScanApp::Run() {
    CScanProgressDlg dialog(m_frontEnd);
    dialog.ShowWindow();
    if (!dialog.PumpMessages() || dialog.m_bCancelled) {
        return 0;
    }

    const std::string databasePath =
        SettledPath(m_commandLine.m_strDatabase, m_settings.database, kDefaultDatabasePath);
    const std::string reportPath = SettledPath(m_commandLine.m_strReport, m_settings.report, kDefaultReportPath);
    ScanState scan;
    if (!m_commandLine.m_strKeywords.empty()) {
        scan.SuspectList = m_commandLine.m_strKeywords + "\t";
    }

    const CDaoWorkspace workspace = WorkspaceFrom(m_settings);
    std::optional<ValidatedDatabase> database = WhileReading("the database '" + databasePath + "'", [&] {
        return CDatabaseValidation(databasePath, workspace, m_settings.iceKeyText, m_frontEnd)
            .OpenAndValidateDatabase();
    });
    if (!database) {
        return 1;
    }

    std::unique_ptr<CStdioFile> report;
    try {
        report = CreateReportFile(reportPath, ProtectedFilesOf(databasePath, *database));
    } catch (const ReportPathRefused& refusal) {
        AfxMessageBox(m_frontEnd, refusal.what(), MB_ICONEXCLAMATION);
        return 1;
    } catch (const CFileException& error) {
        AfxMessageBox(m_frontEnd, ReportCannotBeCreatedText(reportPath, error), MB_ICONEXCLAMATION);
        return 1;
    } catch (const WaitEndedByRequest&) {
        // A cancel or quit request while the report waited for its reader: the run ends quietly.
        return 0;
    }

    ScanEnding ending;
    try {
        // The header's path and date are the system's own texts; what follows comes in the code page.
        WriteReportHeader(*report, databasePath, COleDateTime::GetCurrentTime().Format());
        EncodedTextOutput body(*report, m_settings.reportEncoding, m_settings.codePage);
        try {
            WhileReading("the scripts of the database '" + databasePath + "'", [&] {
                ScanAllScripts(*database, scan, body, dialog, ending, ScanWorkerCount(m_settings.scanThreads));
            });
        } catch (const CDaoException& error) {
            WriteDatabaseErrorBlock(body, error);
            ending.stop = ScanEnding::Stop::DatabaseError;
        }
        if (dialog.m_bCancelled) {
            WriteAbortedBlock(body);
        }
        WriteTotalsAndVerdict(body, scan.ScanCounters, ending);
        report->Close();
    } catch (const CFileException& error) {
        AfxMessageBox(m_frontEnd, CannotBeWrittenText(reportPath, error), MB_ICONEXCLAMATION);
        return 1;
    }

    dialog.SetStatusText("Done.");
    if (AfxMessageBox(m_frontEnd, CompletionText(reportPath, ending, scan.ScanCounters.ScriptsScanned),
                      MB_ICONINFORMATION | MB_OKCANCEL) == IDOK) {
        if (const auto failure = m_frontEnd.OpenViewer(reportPath)) {
            AfxMessageBox(m_frontEnd, ViewerCannotStartText(*failure), MB_ICONEXCLAMATION);
        }
    }
    // After a database error the report is complete, but the scan did not reach every script.
    return ending.stop == ScanEnding::Stop::DatabaseError ? 1 : 0;
}

void CScanApp::ScanAllScripts(ValidatedDatabase& database, ScanState& scan, TextOutput& report,
                              CScanProgressDlg& dialog, ScanEnding& ending, int scanThreads) {
    CDaoDatabase& sharedDatabase = *database.SharedDatabase;
    CDaoQueryDef aliasDefinition(&sharedDatabase);
    aliasDefinition.Create("", kAliasQuerySql);
    aliasDefinition.SetParamValue("PARAM0", COleVariant(std::string(), VT_BSTRT));
    CDaoRecordset aliasQuery(&sharedDatabase);
    aliasQuery.Open(&aliasDefinition, dbOpenSnapshot, dbReadOnly);
    // The first run reads the alias table into the index of every later lookup: a damaged table fails
    // here, before the first script, and not inside one.
    aliasQuery.Requery();

    const std::int32_t scriptCount = CountScripts(sharedDatabase);
    ending.scriptCount = scriptCount;
    dialog.SetStatusText(FormatText("Scanning %ld scripts ...", static_cast<long>(scriptCount)));
    dialog.SetProgressRange(0, scriptCount, 1);
    dialog.SetProgressPos(0);

    CDaoRecordset scripts(&sharedDatabase);
    scripts.Open(dbOpenSnapshot, kScriptsSql, dbReadOnly);
    AliasQueryLookup aliasLookup(aliasQuery);
    ScriptRecords rows(scripts);
    const ScanLoopHooks hooks{[&] {
                                  ending.stop = StopRequestOf(dialog);
                                  return !ending.stop;
                              },
                              [&] { dialog.SetProgressPos(scan.ScanCounters.ScriptsScanned); }};
    ScanScriptsInOrder(rows, aliasLookup, scan, report, hooks, scanThreads);
    scripts.Close();
    sharedDatabase.Close();
}
