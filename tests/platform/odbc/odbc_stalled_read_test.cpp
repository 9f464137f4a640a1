#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/stalled_read_scan.h"

namespace {

using odbc_test::ExpectEndedByTheOdbcError;
using odbc_test::StalledReadScan;

TEST(OdbcStalledReadTest, ServerThatStopsAnsweringMidReadEndsTheScanWithTheDatabaseError) {
    const StalledReadScan scan;
    VexlorRun run;
    // Unstopped, the same database scans completely within the same time-out.
    EXPECT_NE(scan.Unstopped({}, 3, run).find("Total scripts scanned:                  2\n"), std::string::npos);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;

    const std::string report = scan.Stopped({}, 3, 0, run);
    ExpectEndedByTheOdbcError(run, report);
}

// A time-out far longer than the test may take: only the request can end the read.
TEST(OdbcStalledReadTest, QuitRequestDuringAStalledReadEndsTheScan) {
    VexlorRun run;
    const std::string report = StalledReadScan().Stopped({}, 3600, SIGTERM, run);
    ExpectEndedByTheOdbcError(run, report);
}

TEST(OdbcStalledReadTest, FirstCtrlCDuringAStalledReadEndsTheScan) {
    VexlorRun run;
    const std::string report = StalledReadScan().Stopped({}, 3600, SIGINT, run);
    ExpectEndedByTheOdbcError(run, report);
}

}  // namespace
