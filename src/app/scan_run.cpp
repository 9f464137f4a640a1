/*
 * Runs one scan from the parsed command line to the exit code, unless a batch run takes over at
 * the start. Run settles the paths, opens and validates the database, creates the report files and
 * only then has ScanAllScripts feed the rows to ScanScriptsInOrder. One ScanEnding is shared by
 * the later steps: the hook before a script and the handler for database errors set its stop, and
 * the end of the reports, the completion box and the exit code are derived from it. The reports
 * must exist before the scan starts, because findings are written while it runs.
 */
#include <algorithm>
#include <iostream>

#include "app/alias_query_lookup.h"
#include "app/batch_run.h"
#include "app/out_of_memory.h"
#include "app/program_settings.h"
#include "app/program_version.h"
#include "app/protected_files.h"
#include "app/report_creation.h"
#include "app/report_destination.h"
#include "app/scan_app.h"
#include "app/scan_pipeline.h"
#include "app/scan_queries.h"
#include "app/settled_paths.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_querydef.h"
#include "platform/dao/dao_recordset.h"
#include "platform/dao/dao_workspace.h"
#include "platform/framework/date_time.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/front_end.h"
#include "platform/framework/interrupt_requests.h"
#include "platform/framework/message_box.h"
#include "platform/framework/stdio_file.h"
#include "platform/framework/text_format.h"
#include "report/scan_ending.h"
#include "report/text_report.h"
#include "scanner/statement_scanner.h"
#include "ui/scan_progress_dlg.h"

namespace vexlor::app {

using dao::CDaoDatabase;
using dao::CDaoException;
using dao::CDaoQueryDef;
using dao::CDaoRecordset;
using dao::CDaoWorkspace;
using dao::COleVariant;
using dao::dbOpenSnapshot;
using dao::dbReadOnly;
using dao::DeferredText;
using dao::VT_BSTR;
using dao::VT_BSTRT;
using dao::VT_I4;
using database::CDatabaseValidation;
using database::ValidatedDatabase;
using framework::AfxMessageBox;
using framework::CFileException;
using framework::COleDateTime;
using framework::CStdioFile;
using framework::FormatText;
using framework::IDOK;
using framework::MB_ICONEXCLAMATION;
using framework::MB_ICONINFORMATION;
using framework::MB_OK;
using framework::MB_OKCANCEL;
using framework::StartFailure;
using framework::WaitEndedByRequest;
using report::DatabaseErrorInfo;
using report::RunDescription;
using report::ScanEnding;
using report::ScanReport;
using report::ScanReportSet;
using report::StoppedScanSentence;
using report::TextReport;
using scanner::ScanCounterSet;
using scanner::ScanState;
using ui::CScanProgressDlg;

namespace {

// The engine reads texts in the code page setting and waits for a data source the login time-out
// (a negative one counts as none).
CDaoWorkspace WorkspaceFrom(const Settings& settings) {
    CDaoWorkspace workspace;
    workspace.SetCodePage(settings.codePage);
    // The limit to 0 has to come before the cast: -1 cast directly would become the largest
    // unsigned value and so a nearly endless wait.
    workspace.SetLoginTimeout(static_cast<unsigned>(std::max(0, settings.odbcLoginTimeoutSeconds)));
    return workspace;
}

// A script's name or source as text; a Null value is scanned as the empty text.
std::string FieldText(CDaoRecordset& records, const char* field) {
    // Null is answered before the conversion, so ChangeType meets only real values.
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
    // Not owned: the recordset must stay open while rows are read, so ScanAllScripts closes it
    // only after the scan loop has returned.
    CDaoRecordset& m_scripts;
};

// A COUNT without GROUP BY yields exactly one row, with 0 when nothing matches, so the field is
// read without testing for the end of the set.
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
    // The order decides which reason is reported: when a quit request and a cancel have both
    // arrived, the quit request wins.
    if (!dialog.PumpMessages()) {
        return ScanEnding::Stop::QuitRequest;
    }
    if (dialog.m_bCancelled) {
        return ScanEnding::Stop::Cancelled;
    }
    return std::nullopt;
}

// A stopped scan's box says so in place of "The scan is completed." and offers the report all the same,
// in the viewer named, unless no viewer is offered (an empty name).
std::string CompletionText(const std::string& reportPath, const ScanEnding& ending, std::int32_t scriptsScanned,
                           const std::string& offeredViewer) {
    // The count of scanned scripts is used only for a stopped scan; a completed one gets the fixed
    // sentence.
    const std::string outcome =
        ending.stop ? StoppedScanSentence(*ending.stop, ending.scriptCount, scriptsScanned) : "The scan is completed.";
    return outcome + "\r\nPlease read the report in file " + reportPath +
           (offeredViewer.empty()
                ? ""
                : "\r\n\r\nClick OK to view the report in " + offeredViewer + ", click Cancel to quit.");
}

std::string ViewerCannotStartText(const StartFailure& failure) {
    return "The viewer '" + failure.program + "' cannot be started to show the report: " + failure.reason + ".";
}

DatabaseErrorInfo DatabaseErrorInfoOf(const CDaoException& error) {
    DatabaseErrorInfo info;
    info.scode = error.m_scode;
    info.afxDaoError = error.m_nAfxDaoError;
    // An exception can come without error info; the details then stay unset and only the two codes
    // are passed on.
    if (error.m_pErrorInfo) {
        info.details = DatabaseErrorInfo::Details{error.m_pErrorInfo->m_lErrorCode, error.m_pErrorInfo->m_strSource,
                                                  error.m_pErrorInfo->m_strDescription};
    }
    return info;
}

// Names the file that failed: the text report unless the failure names another.
std::string CannotBeWrittenText(const std::string& reportPath, const CFileException& error) {
    // One handler in Run serves the text report and the machine reports, so the name in the
    // exception, when there is one, tells which of them failed.
    const std::string& path = error.m_strFileName.empty() ? reportPath : error.m_strFileName;
    return "The report file '" + path + "' cannot be written: " + error.Reason() + ".\r\nThe report is incomplete.";
}

// Gives 1 after a database error, 2 for findings in a scan that ran to its end, else 0. With
// failOnFindings set and 3 suspect scripts, a completed scan returns 2, but one the user cancelled
// returns 0.
int ExitCodeOf(const ScanEnding& ending, const ScanCounterSet& counters, bool failOnFindings) {
    // After a database error the report is complete, but the scan did not reach every script.
    if (ending.stop == ScanEnding::Stop::DatabaseError) {
        return 1;
    }
    return failOnFindings && !ending.stop && counters.ScriptsWithSuspectAttach > 0 ? 2 : 0;
}

}  // namespace

// The order of steps matters: what can fail or be cancelled without leaving a trace comes first,
// and report files are created only once the database has been validated. Returns 0 when the user
// ends the run early and 1 when the database or a report fails; otherwise ExitCodeOf decides.
int CScanApp::Run() {
    if (m_commandLine.m_bBatch) {
        return RunBatch(m_commandLine, ScanWorkerCount(m_settings.scanThreads), std::cout, std::cerr);
    }
    // Built in a quiet run too, only not shown, because the scan reports its progress to the
    // dialog and asks it for stop requests.
    CScanProgressDlg dialog(m_frontEnd);
    if (!m_commandLine.m_bQuiet) {
        dialog.ShowWindow();
    }
    // A quit or cancel that is already waiting ends the run before any path is settled or file
    // opened.
    if (!dialog.PumpMessages() || dialog.m_bCancelled) {
        return 0;
    }

    // A quiet run shows no window but its failures, so it offers no chooser either.
    const std::optional<RunPaths> paths = SettleRunPaths(m_commandLine.m_strDatabase, m_commandLine.m_strReport,
                                                         m_settings, m_commandLine.m_bQuiet ? nullptr : &m_frontEnd);
    if (!paths) {
        // The user cancelled the file chooser: as a cancel before the database is opened.
        return 0;
    }
    const std::string& databasePath = paths->database;
    const std::string& reportPath = paths->report;
    ScanState scan;
    // Keywords from the command line replace the list ScanState starts with, which stays in use
    // when none are given. The list is closed with a tab: "abc" becomes "abc" followed by one tab.
    if (!m_commandLine.m_strKeywords.empty()) {
        scan.SuspectList = m_commandLine.m_strKeywords + "\t";
    }

    const CDaoWorkspace workspace = WorkspaceFrom(m_settings);
    std::optional<ValidatedDatabase> database = WhileReading("the database '" + databasePath + "'", [&] {
        return CDatabaseValidation(databasePath, workspace, m_settings.iceKeyText, m_frontEnd)
            .OpenAndValidateDatabase();
    });
    // No report has been created yet, so a database that is turned down leaves the report of an
    // earlier run as it was.
    if (!database) {
        return 1;
    }

    // Needed before the first report is created, since each creation is given the files it must
    // not write over.
    const std::vector<ProtectedFile> protectedFiles = ProtectedFilesOf(databasePath, *database);
    // Declared outside the try blocks, as the writers set up further down use these files and must
    // not outlive them.
    std::unique_ptr<CStdioFile> report;
    MachineReports machine;
    try {
        report = CreateShownReport(reportPath, [&] { return CreateReportFile(reportPath, protectedFiles); });
        // The machine reports are tried only once the text report exists. The box for a failure
        // has been shown by CreateShownReport, so only the exit code is left to give.
        if (!report || !CreateMachineReportFiles(reportPath, protectedFiles, machine)) {
            return 1;
        }
    } catch (const WaitEndedByRequest&) {
        // A cancel or quit request while a report waited for its reader: the run ends quietly.
        return 0;
    }

    // Lives outside the try block because the completion box and the exit code still need it after
    // the reports are closed.
    ScanEnding ending;
    try {
        // Taken once, so that both formats in the run description name the same moment.
        const COleDateTime now = COleDateTime::GetCurrentTime();
        const RunDescription run{"Vexlor", ProgramVersion(), databasePath, now.Format(), now.FormatIso8601()};
        TextReport text(*report, m_settings.reportEncoding, m_settings.codePage);
        ScanReportSet reports;
        reports.Add(text);
        machine.AddWritersTo(reports, m_settings.codePage);
        // Both kinds of writer are in the set by now; one added later would miss the beginning of
        // the run.
        reports.BeginRun(run);
        // A database error is caught inside the outer try, so that EndRun still follows and the
        // reports end properly with the counters reached so far.
        try {
            WhileReading("the scripts of the database '" + databasePath + "'", [&] {
                ScanAllScripts(*database, scan, reports, dialog, ending, ScanWorkerCount(m_settings.scanThreads));
            });
        } catch (const CDaoException& error) {
            ending.databaseError = DatabaseErrorInfoOf(error);
            // Replaces a stop the hook may have set before, which makes ExitCodeOf return 1.
            ending.stop = ScanEnding::Stop::DatabaseError;
        }
        // Kept apart from the stop reason: after a database error stop holds DatabaseError, and
        // this still tells whether the user had cancelled.
        ending.cancelled = dialog.m_bCancelled;
        reports.EndRun(scan.ScanCounters, ending);
        // Closed here and not left to the destructors, so that a file error raised on closing
        // reaches the handler below instead of a box that announces success.
        report->Close();
        machine.Close();
    } catch (const CFileException& error) {
        AfxMessageBox(m_frontEnd, CannotBeWrittenText(reportPath, error), MB_ICONEXCLAMATION);
        return 1;
    }

    dialog.SetStatusText("Done.");
    if (!m_commandLine.m_bQuiet) {
        const bool offerViewer = !m_commandLine.m_bNoViewer;
        const std::string completion = CompletionText(reportPath, ending, scan.ScanCounters.ScriptsScanned,
                                                      offerViewer ? m_frontEnd.ViewerName() : std::string());
        // With MB_OK alone the answer is IDOK as well, so offerViewer is tested again; otherwise
        // the viewer would open although it was never offered.
        if (AfxMessageBox(m_frontEnd, completion, MB_ICONINFORMATION | (offerViewer ? MB_OKCANCEL : MB_OK)) == IDOK &&
            offerViewer) {
            // A viewer that does not start is reported but leaves the exit code alone, as the
            // report itself is written.
            if (const auto failure = m_frontEnd.OpenViewer(reportPath)) {
                AfxMessageBox(m_frontEnd, ViewerCannotStartText(*failure), MB_ICONEXCLAMATION);
            }
        }
    }
    return ExitCodeOf(ending, scan.ScanCounters, m_commandLine.m_bFailOnFindings);
}

// Creates JSON before SARIF and stops at the first failure, returning false. A report without a
// path was not asked for and is skipped, which counts as success.
bool CScanApp::CreateMachineReportFiles(const std::string& reportPath, const std::vector<ProtectedFile>& protectedFiles,
                                        MachineReports& machine) {
    const std::optional<std::string> jsonPath = MachineReportPath(m_commandLine.m_strJsonPath, reportPath, ".json");
    const std::optional<std::string> sarifPath = MachineReportPath(m_commandLine.m_strSarifPath, reportPath, ".sarif");
    // Each must not be written over the text report, nor SARIF over JSON.
    const auto create = [&](const std::string& path, const std::vector<std::string>& reportsBefore) {
        return CreateShownReport(path, [&] {
            return std::make_unique<ReportDestination>(path, WithReports(protectedFiles, reportsBefore));
        });
    };
    if (jsonPath) {
        machine.jsonFile = create(*jsonPath, {reportPath});
        if (!machine.jsonFile) {
            return false;
        }
    }
    if (sarifPath) {
        // JSON comes first because its path belongs to the files SARIF must keep away from.
        machine.sarifFile = create(*sarifPath, {reportPath, jsonPath.value_or("-")});
        if (!machine.sarifFile) {
            return false;
        }
    }
    return true;
}

// Runs create and turns its two expected failures into a box and a null result, so create must
// return a pointer type. Other exceptions pass through; Run relies on this for WaitEndedByRequest.
template <typename Create>
auto CScanApp::CreateShownReport(const std::string& path, Create create) -> decltype(create()) {
    try {
        return create();
    } catch (const ReportPathRefused& refusal) {
        AfxMessageBox(m_frontEnd, refusal.what(), MB_ICONEXCLAMATION);
    } catch (const CFileException& error) {
        AfxMessageBox(m_frontEnd, ReportCannotBeCreatedText(path, error), MB_ICONEXCLAMATION);
    }
    return nullptr;
}

// Prepares the alias query, counts the scripts and then scans them. Database errors are not
// handled here but leave as exceptions, and Run records them in ending.
void CScanApp::ScanAllScripts(ValidatedDatabase& database, ScanState& scan, ScanReport& report,
                              CScanProgressDlg& dialog, ScanEnding& ending, int scanThreads) {
    CDaoDatabase& sharedDatabase = *database.SharedDatabase;
    CDaoQueryDef aliasDefinition(&sharedDatabase);
    aliasDefinition.Create("", kAliasQuerySql);
    // A parameter query needs a value for its parameter when it is opened, so PARAM0 is set before
    // Open.
    aliasDefinition.SetParamValue("PARAM0", COleVariant(std::string(), VT_BSTRT));
    CDaoRecordset aliasQuery(&sharedDatabase);
    aliasQuery.Open(&aliasDefinition, dbOpenSnapshot, dbReadOnly);
    // The first run reads the alias table into the index of every later lookup: a damaged table fails
    // here, before the first script, and not inside one.
    aliasQuery.Requery();

    const std::int32_t scriptCount = CountScripts(sharedDatabase);
    // Stored before the first row is read, so the total is known even when the scan stops early.
    ending.scriptCount = scriptCount;
    dialog.SetStatusText(FormatText("Scanning %ld scripts ...", static_cast<long>(scriptCount)));
    dialog.SetProgressRange(0, scriptCount, 1);
    dialog.SetProgressPos(0);

    CDaoRecordset scripts(&sharedDatabase);
    scripts.Open(dbOpenSnapshot, kScriptsSql, dbReadOnly);
    AliasQueryLookup aliasLookup(aliasQuery);
    ScriptRecords rows(scripts);
    // The loop learns only true or false, so the first hook keeps the reason in ending: Cancelled
    // yields false and ends the loop, no stop yields true. The second sets the bar from the
    // counter itself, so after 7 scripts it stands at 7.
    const ScanLoopHooks hooks{[&] {
                                  ending.stop = StopRequestOf(dialog);
                                  return !ending.stop;
                              },
                              [&] { dialog.SetProgressPos(scan.ScanCounters.ScriptsScanned); }};
    ScanScriptsInOrder(rows, aliasLookup, scan, report, hooks, scanThreads);
    // The rows are closed before the database they come from.
    scripts.Close();
    sharedDatabase.Close();
}

}  // namespace vexlor::app
