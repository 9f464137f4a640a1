// A quit request during a read that a stopped PostgreSQL server never answers, on the desktop front
// end: the program's thread waits outside the toolkit, so the dialog takes no click meanwhile, but
// SIGTERM still ends the read.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "support/stalled_read_scan.h"

namespace {

using odbc_test::ExpectEndedByTheOdbcError;
using odbc_test::StalledReadScan;

TEST(DesktopStalledReadTest, QuitRequestDuringAStalledReadEndsTheScan) {
    VexlorOptions options;
    options.environment = {{"DISPLAY", std::getenv("DISPLAY")}, {"GDK_BACKEND", "x11"}, {"VEXLOR_FRONT_END", "gui"}};
    VexlorRun run;
    const std::string report = StalledReadScan().Stopped(options, 3600, SIGTERM, run);
    ExpectEndedByTheOdbcError(run, report);
    EXPECT_EQ(run.standardError.find("using the console"), std::string::npos) << run.standardError;
}

}  // namespace
