#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <regex>

#include "support/blocked_report.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace {

using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

constexpr int kScripts = 4000;

// Each script yields exactly one finding, so a report holds one section per scanned script.
std::string ManyScriptsDatabase(const TemporaryDirectory& dir) {
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithAliasTable().WithSystemTable();
    for (int i = 0; i < kScripts; ++i) {
        builder.AddScriptWithSource("S" + std::to_string(100000 + i),
                                    "Attach \"~IE4.EXE~a window with a long title\"\n");
    }
    return builder.WriteTo(dir.Path() / "many.mdb");
}

// The report goes into a FIFO that is read only once the pipe is full: the scan is then blocked
// inside a script when the signal arrives, and must finish that script before it stops.
struct InterruptedScan {
    std::string report;
    int exitCode;
    std::string standardError;
};

InterruptedScan ScanAndInterruptMidway(const TemporaryDirectory& dir, const std::function<void(int pid)>& interrupt) {
    const std::string database = ManyScriptsDatabase(dir);
    const std::string fifo = dir.FilePath("report.fifo");
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string report;
    VexlorOptions options;
    options.whileRunning = [&](int pid) {
        report = ReadReportAfterThePipeFills(fifo, [pid, &interrupt] { interrupt(pid); });
    };
    const VexlorRun run = RunVexlor({"-a", database, "-r", fifo}, options);
    return {report, run.exitCode, run.standardError};
}

InterruptedScan ScanAndSignalMidway(const TemporaryDirectory& dir, int signal) {
    return ScanAndInterruptMidway(dir, [signal](int pid) { kill(pid, signal); });
}

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

int ScannedTotal(const std::string& report) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(report, match, std::regex("Total scripts scanned: +([0-9]+)\r\n")));
    return match.empty() ? -1 : std::stoi(match[1]);
}

struct Interruption {
    const char* name;
    int signal;
    bool aborted;        // whether the report gets the aborted block
    const char* reason;  // why the last line says the scan stopped
};

// Test names and failure messages show the case, not the struct's bytes (a pointer among them).
void PrintTo(const Interruption& interruption, std::ostream* out) {
    *out << interruption.name;
}

class ScanInterruption : public ::testing::TestWithParam<Interruption> {};

// Ctrl-C is the Cancel button: the script in hand is finished and the aborted block written. SIGTERM
// and SIGHUP are the quit request: the scan stops at the same point, without the aborted block. The
// report's last line and the completion box say that the scan stopped, why, and how far it got.
TEST_P(ScanInterruption, StopsAfterTheScriptInHandAndCompletesTheReport) {
    TemporaryDirectory dir;
    const InterruptedScan scan = ScanAndSignalMidway(dir, GetParam().signal);
    EXPECT_EQ(scan.exitCode, 0);
    const int scanned = ScannedTotal(scan.report);
    EXPECT_GT(scanned, 0);
    EXPECT_LT(scanned, kScripts);
    EXPECT_EQ(Count(scan.report, "\r\nScript 'S"), scanned) << "every scanned script was finished";
    const bool aborted = scan.report.find(
                             "\r\n-------------------\r\n Execution aborted \r\n-------------------\r\n\r\n"
                             "Total scripts scanned:") != std::string::npos;
    EXPECT_EQ(aborted, GetParam().aborted);
    EXPECT_EQ(Count(scan.report, "Execution aborted"), GetParam().aborted ? 1 : 0);
    const std::string stopped = "The scan stopped " + std::string(GetParam().reason) + ": " + std::to_string(scanned) +
                                " of " + std::to_string(kScripts) +
                                " scripts were scanned. Scripts that were not scanned may need attention.";
    EXPECT_TRUE(scan.report.ends_with("\r\n\r\n" + stopped + "\r\n"))
        << scan.report.substr(std::max<std::size_t>(scan.report.size(), 400) - 400);
    EXPECT_NE(scan.standardError.find("[Vexlor]\n" + stopped + "\nPlease read the report in file "), std::string::npos)
        << scan.standardError;
    EXPECT_EQ(scan.standardError.find("The scan is completed."), std::string::npos) << scan.standardError;
}

INSTANTIATE_TEST_SUITE_P(Signals, ScanInterruption,
                         ::testing::Values(Interruption{"Cancel", SIGINT, true, "after it was cancelled"},
                                           Interruption{"Quit", SIGTERM, false, "after a request to quit"},
                                           Interruption{"HangUp", SIGHUP, false, "after a request to quit"}),
                         [](const auto& interruption) { return std::string(interruption.param.name); });

// A second Ctrl-C ends the program at once with status 130: the scan does not finish the script in
// hand, and the report stays as far as it got, without totals.
TEST(SecondInterrupt, EndsTheProgramAtOnceWithStatus130) {
    TemporaryDirectory dir;
    const InterruptedScan scan = ScanAndInterruptMidway(dir, [](int pid) {
        SignalAndAwaitItsTaking(pid, SIGINT);
        kill(pid, SIGINT);
    });
    EXPECT_EQ(scan.exitCode, 130);
    EXPECT_NE(scan.report.find("\r\nScript 'S"), std::string::npos) << "the scan had begun";
    EXPECT_EQ(scan.report.find("Total scripts scanned:"), std::string::npos);
    EXPECT_EQ(scan.report.find("Execution aborted"), std::string::npos);
}

}  // namespace
