/*
 * Runs the binary on a database whose script tables are ODBC links to PostgreSQL, with the backend
 * either left running or frozen in the middle of a query. For a stopped scan, RunVexlor hands the
 * process id to a callback, which finds the backend through the server's activity view, freezes it
 * and then calls the caller's function. The backend is released only after the binary has ended,
 * and the report is read last.
 */
#include "support/stalled_read_scan.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "support/odbc_test_sources.h"
#include "support/report_file.h"
#include "support/trelvo_database_builder.h"

namespace odbc_test {
namespace {

// The join with pg_sleep holds a read of the view for at least 1.5 seconds, long enough for a poll
// every 20 ms to catch the backend while it is active.
constexpr const char* kSlowScriptTables =
    "CREATE TABLE zv_script (ZV_NAME VARCHAR(64), CURRENT_VERSION INTEGER);"
    "CREATE TABLE zv_source_rows (ZV_NAME VARCHAR(64), ZV_VERSION INTEGER, SOURCE_CODE TEXT);"
    "CREATE VIEW zv_script_source AS SELECT r.* FROM zv_source_rows r, (SELECT pg_sleep(1.5)) AS pause;"
    "INSERT INTO zv_script VALUES ('First', 1), ('Second', 1);"
    "INSERT INTO zv_source_rows VALUES ('First', 1, 'Attach \"~IE4.EXE~\"'), ('Second', 1, 'ComboBox(1)');";

// A stopped backend, continued and ended on destruction.
class StoppedBackend {
public:
    // SIGSTOP cannot be caught or ignored, so the backend freezes wherever it is. The test must
    // run under an account that may signal the server's processes.
    explicit StoppedBackend(int pid) : m_pid(pid) { kill(m_pid, SIGSTOP); }
    ~StoppedBackend() {
        // The backend must be continued first: a stopped process does not act on the termination
        // signal until it runs again.
        kill(m_pid, SIGCONT);
        OdbcTestSources::Get().RunPostgresAdminSql("SELECT pg_terminate_backend(" + std::to_string(m_pid) + ")");
    }
    StoppedBackend(const StoppedBackend&) = delete;
    StoppedBackend& operator=(const StoppedBackend&) = delete;

private:
    int m_pid;
};

// Waits until a backend of the reader runs a query on the slow view of the schema, and gives its
// pid; 0 when none does within a minute.
int BackendReadingTheView(const std::string& schema) {
    // The activity view also lists this very query, whose text contains both names; the filter on
    // the reader's role keeps it from finding itself, as long as the administrator is another
    // role.
    const std::string sql = "SELECT pid FROM pg_stat_activity WHERE usename = '" +
                            OdbcTestSources::Get().PostgresReader() + "' AND state = 'active' AND query LIKE '%" +
                            schema + "%zv_script_source%'";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < giveUp) {
        // atoi takes the number at the start of the first row, so "4711\n" gives 4711, and an
        // empty result gives 0 and another round.
        if (const int pid = std::atoi(OdbcTestSources::Get().QueryPostgresAdminSql(sql).c_str()); pid > 0) {
            return pid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

}  // namespace

StalledReadScan::StalledReadScan() : m_schema(std::make_unique<PostgresTestSchema>(kSlowScriptTables)) {
}

StalledReadScan::~StalledReadScan() = default;

std::string StalledReadScan::LinkedDatabase() const {
    test_support::TrelvoDatabaseBuilder builder;
    // The alias table stays empty and, like the system table, is stored in the file itself; only
    // the two script tables are links, and both use the same connect string.
    builder.WithAliasTable().WithSystemTable().AddSystemRow(1, 5, 0, 0);
    const std::string connect =
        "ODBC;DSN=" + std::string(kPostgresSource) + ";" + OdbcTestSources::Get().PostgresLogin() + ";";
    builder.AddOdbcLink(vexlor::mkmdb::OdbcLink{"ZV_SCRIPT", connect, m_schema->Name() + ".zv_script"});
    builder.AddOdbcLink(vexlor::mkmdb::OdbcLink{"ZV_SCRIPT_SOURCE", connect, m_schema->Name() + ".zv_script_source"});
    return builder.WriteTo(m_dir.Path() / "linked.mdb");
}

std::string StalledReadScan::Unstopped(VexlorOptions options, unsigned timeoutSeconds, VexlorRun& run) const {
    const std::string report = m_dir.FilePath("unstopped.txt");
    // The time-out reaches the binary through its environment; options is a copy, so the caller's
    // set is unchanged.
    options.environment["VEXLOR_ODBC_LOGIN_TIMEOUT"] = std::to_string(timeoutSeconds);
    run = RunVexlor({"-a", LinkedDatabase(), "-r", report}, options);
    return ReadReportWithoutDate(report);
}

std::string StalledReadScan::Stopped(VexlorOptions options, unsigned timeoutSeconds, int signalToVexlor,
                                     VexlorRun& run) const {
    return Stopped(
        std::move(options), timeoutSeconds,
        [signalToVexlor](int pid) {
            // With 0 the scan is left to end by itself. Otherwise the signal comes a second after
            // the freeze, when the read is already stalled.
            if (signalToVexlor != 0) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                kill(pid, signalToVexlor);
            }
        },
        run);
}

std::string StalledReadScan::Stopped(VexlorOptions options, unsigned timeoutSeconds,
                                     const std::function<void(int pid)>& whileStalled, VexlorRun& run) const {
    const std::string report = m_dir.FilePath("report.txt");
    // Declared outside the callback so that the backend stays frozen until RunVexlor returns; a
    // local object inside it would continue the backend at once.
    std::unique_ptr<StoppedBackend> stopped;
    options.environment["VEXLOR_ODBC_LOGIN_TIMEOUT"] = std::to_string(timeoutSeconds);
    options.whileRunning = [&](int pid) {
        const int backend = BackendReadingTheView(m_schema->Name());
        // A failed assertion leaves only this callback: whileStalled is not called, but the binary
        // runs on to its end and its report is still returned.
        ASSERT_GT(backend, 0) << "no backend read the view";
        stopped = std::make_unique<StoppedBackend>(backend);
        whileStalled(pid);
    };
    run = RunVexlor({"-a", LinkedDatabase(), "-r", report}, options);
    stopped.reset();
    return ReadReportWithoutDate(report);
}

void ExpectEndedByTheOdbcError(const VexlorRun& run, const std::string& report) {
    // Either exit code is accepted here; the report's text is what shows that the scan was cut
    // short.
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << "exit " << run.exitCode << "\n" << run.standardError;
    EXPECT_NE(report.find(" Database Error:\n"), std::string::npos) << report;
    EXPECT_NE(report.find("       strDescription = 'ODBC--call failed.'\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Total scripts scanned:                  0\n"), std::string::npos) << report;
    // The count of the scripts is the first read of the stalled view.
    EXPECT_TRUE(
        report.ends_with("\nThe scan stopped after a database error: 0 scripts were scanned. Scripts that "
                         "were not scanned may need attention.\n"))
        << report;
    // The links carry the login in their connect string, so an error message that quoted it would
    // show the password.
    EXPECT_EQ(run.standardError.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos);
}

}  // namespace odbc_test
