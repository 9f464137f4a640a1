#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/odbc_test_sources.h"
#include "support/postgres_test_schema.h"
#include "support/report_file.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace {

using namespace odbc_test;
using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

// Reading ZV_SCRIPT_SOURCE keeps the server busy for a while, long enough to stop its backend
// in the middle of the read; unstopped, each read ends well within the time-outs used here.
constexpr const char* kSlowScriptTables =
    "CREATE TABLE zv_script (ZV_NAME VARCHAR(64), CURRENT_VERSION INTEGER);"
    "CREATE TABLE zv_source_rows (ZV_NAME VARCHAR(64), ZV_VERSION INTEGER, SOURCE_CODE TEXT);"
    "CREATE VIEW zv_script_source AS SELECT r.* FROM zv_source_rows r, (SELECT pg_sleep(1.5)) AS pause;"
    "INSERT INTO zv_script VALUES ('First', 1), ('Second', 1);"
    "INSERT INTO zv_source_rows VALUES ('First', 1, 'Attach \"~IE4.EXE~\"'), ('Second', 1, 'ComboBox(1)');";

// A backend of the test server stopped with SIGSTOP, as a server that hangs: it answers nothing,
// not even a cancel request. Continued and ended on destruction.
class StoppedBackend {
public:
    explicit StoppedBackend(int pid) : m_pid(pid) { kill(m_pid, SIGSTOP); }
    ~StoppedBackend() {
        kill(m_pid, SIGCONT);
        OdbcTestSources::Get().RunPostgresAdminSql("SELECT pg_terminate_backend(" + std::to_string(m_pid) + ")");
    }
    StoppedBackend(const StoppedBackend&) = delete;
    StoppedBackend& operator=(const StoppedBackend&) = delete;

private:
    int m_pid;
};

class OdbcStalledReadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_schema = std::make_unique<PostgresTestSchema>(kSlowScriptTables); }
    static void TearDownTestSuite() { s_schema.reset(); }

    std::string LinkedDatabase() const {
        TrelvoDatabaseBuilder builder;
        builder.WithAliasTable().WithSystemTable().AddSystemRow(1, 5, 0, 0);
        const std::string connect =
            "ODBC;DSN=" + std::string(kPostgresSource) + ";" + OdbcTestSources::Get().PostgresLogin() + ";";
        builder.AddOdbcLink(mkmdb::OdbcLink{"ZV_SCRIPT", connect, s_schema->Name() + ".zv_script"});
        builder.AddOdbcLink(mkmdb::OdbcLink{"ZV_SCRIPT_SOURCE", connect, s_schema->Name() + ".zv_script_source"});
        return builder.WriteTo(m_dir.Path() / "linked.mdb");
    }

    // Waits until a backend of the reader runs a query on the slow view, and gives its pid; 0 when
    // none does within a minute.
    static int BackendReadingTheView() {
        const std::string sql = "SELECT pid FROM pg_stat_activity WHERE usename = '" +
                                OdbcTestSources::Get().PostgresReader() + "' AND state = 'active' AND query LIKE '%" +
                                s_schema->Name() + "%zv_script_source%'";
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < giveUp) {
            const std::string rows = OdbcTestSources::Get().QueryPostgresAdminSql(sql);
            if (const int pid = std::atoi(rows.c_str()); pid > 0) {
                return pid;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }

    // Runs the binary on the database while the backend reading the view is stopped; then also
    // does what the test asks with the binary's pid. The report is returned.
    std::string ScanWithStoppedBackend(unsigned timeoutSeconds, int signalToVexlor, VexlorRun& run) {
        const std::string report = m_dir.FilePath("report.txt");
        std::unique_ptr<StoppedBackend> stopped;
        VexlorOptions options;
        options.environment["VEXLOR_ODBC_LOGIN_TIMEOUT"] = std::to_string(timeoutSeconds);
        options.whileRunning = [&](int pid) {
            const int backend = BackendReadingTheView();
            ASSERT_GT(backend, 0) << "no backend read the view";
            stopped = std::make_unique<StoppedBackend>(backend);
            if (signalToVexlor != 0) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                kill(pid, signalToVexlor);
            }
        };
        run = RunVexlor({"-a", LinkedDatabase(), "-r", report}, options);
        stopped.reset();
        return ReadReportWithoutDate(report);
    }

    TemporaryDirectory m_dir;
    static std::unique_ptr<PostgresTestSchema> s_schema;
};

std::unique_ptr<PostgresTestSchema> OdbcStalledReadTest::s_schema;

// The report of a scan that a database error ended: the error block of the failed ODBC call, and no
// script counted.
void ExpectEndedByTheOdbcError(const VexlorRun& run, const std::string& report) {
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << "exit " << run.exitCode << "\n" << run.standardError;
    EXPECT_NE(report.find(" Database Error:\n"), std::string::npos) << report;
    EXPECT_NE(report.find("       strDescription = 'ODBC--call failed.'\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Total scripts scanned:                  0\n"), std::string::npos) << report;
    EXPECT_EQ(run.standardError.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos);
}

TEST_F(OdbcStalledReadTest, ServerThatStopsAnsweringMidReadEndsTheScanWithTheDatabaseError) {
    // Unstopped, the same database scans completely within the same time-out.
    {
        const std::string report = m_dir.FilePath("unstopped.txt");
        VexlorOptions options;
        options.environment["VEXLOR_ODBC_LOGIN_TIMEOUT"] = "3";
        const VexlorRun run = RunVexlor({"-a", LinkedDatabase(), "-r", report}, options);
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_NE(ReadReportWithoutDate(report).find("Total scripts scanned:                  2\n"), std::string::npos);
    }
    VexlorRun run;
    const std::string report = ScanWithStoppedBackend(3, 0, run);
    ExpectEndedByTheOdbcError(run, report);
}

TEST_F(OdbcStalledReadTest, QuitRequestDuringAStalledReadEndsTheScan) {
    // A time-out far longer than the test may take: only the quit request can end the read.
    VexlorRun run;
    const std::string report = ScanWithStoppedBackend(3600, SIGTERM, run);
    ExpectEndedByTheOdbcError(run, report);
}

TEST_F(OdbcStalledReadTest, FirstCtrlCDuringAStalledReadEndsTheScan) {
    VexlorRun run;
    const std::string report = ScanWithStoppedBackend(3600, SIGINT, run);
    ExpectEndedByTheOdbcError(run, report);
}

}  // namespace
