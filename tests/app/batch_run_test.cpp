// --batch: many databases, each scanned as a run of its own, and the summary of how each ended.
#include "app/batch_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "report/text_report.h"
#include "support/schema_check.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

using namespace vexlor::scanner;
using namespace vexlor::report;
using namespace vexlor::app;

namespace {

using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

// Each report name is the output folder, the database's file name without folder and extension,
// and .txt: a/trelvo.mdb gives out/trelvo.txt. The extension goes in either case (other.MDB), and
// a name without one just gains .txt. The jobs keep the order in which the databases were given.
TEST(BatchPlan, NamesEachReportAfterItsDatabase) {
    const std::vector<BatchJob> jobs = PlanBatch({"a/trelvo.mdb", "c/other.MDB", "plain"}, "out");
    std::vector<std::string> reports;
    for (const BatchJob& job : jobs) {
        reports.push_back(job.report);
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"out/trelvo.txt", "out/other.txt", "out/plain.txt"}));
}

// Two databases of one file name would write one report: the batch does not start.
TEST(BatchPlan, TwoDatabasesOfOneFileNameAreRefused) {
    // The second list repeats x.mdb with y.mdb between, so comparing neighbours only would miss
    // it. One path given twice is refused just like two paths that share a file name.
    for (const std::vector<std::string>& databases : {std::vector<std::string>{"a/trelvo.mdb", "b/trelvo.mdb"},
                                                      std::vector<std::string>{"x.mdb", "y.mdb", "x.mdb"}}) {
        try {
            PlanBatch(databases, "out");
            // Reached only when PlanBatch returns without throwing. ADD_FAILURE does not leave the
            // test, so the other list is still tried.
            ADD_FAILURE() << "planned: " << ::testing::PrintToString(databases);
        } catch (const BatchPlanError& error) {
            EXPECT_NE(std::string(error.what()).find("would both write the report"), std::string::npos);
        }
    }
}

// Jobs times scan threads stays within the processors, with one thread at least.
TEST(BatchScanThreads, ShareTheProcessorsAmongTheJobs) {
    struct Case {
        int scanThreads;
        unsigned jobs;
        unsigned processors;
        int expected;
    };
    // The result is the smaller of the wished threads and the processors divided by the jobs,
    // rounded down. With 8 threads, 4 jobs and 15 processors the share is 15 / 4 = 3; with 2
    // threads, 2 jobs and 16 processors the share of 8 is cut to the wished 2; with 8 jobs on 4
    // processors the share of 0 is raised to 1.
    for (const Case& c : {Case{8, 1, 15, 8}, Case{8, 4, 15, 3}, Case{8, 8, 15, 1}, Case{2, 2, 16, 2}, Case{8, 8, 4, 1},
                          Case{1, 1, 1, 1}}) {
        EXPECT_EQ(ScanThreadsPerRun(c.scanThreads, c.jobs, c.processors), c.expected)
            << c.scanThreads << " threads, " << c.jobs << " jobs, " << c.processors << " processors";
    }
}

TEST(BatchReportTotals, AreReadBackFromTheReportsLastLines) {
    // The numbers are padded to differing widths and followed by closing text, so the reader has
    // to go by the labels, not by fixed positions or the very last line.
    const std::string end =
        "\nTotal scripts scanned:                 12\nScripts with suspect Attaches:          3\n"
        "Mapped Attach IE4 statements found:     1\nRaw Attach IE4 statements found:        4\n"
        "Suspect other statements found:     123456\n\nYou should review ...\n";
    const std::optional<ScanCounterSet> totals = TotalsOfTextReport(end);
    // ASSERT ends the test here when there are no totals; reading through an empty optional below
    // would be undefined.
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->ScriptsScanned, 12);
    EXPECT_EQ(totals->ScriptsWithSuspectAttach, 3);
    EXPECT_EQ(totals->MappedAttaches, 1);
    EXPECT_EQ(totals->RawAttaches, 4);
    EXPECT_EQ(totals->SuspectOthers, 123456);
    // Cut before the raw Attach line, the text still holds three of the five totals. The result is
    // then empty as a whole, so a report broken off midway is not taken for one with zeros.
    EXPECT_FALSE(TotalsOfTextReport(end.substr(0, end.find("Raw Attach"))));
}

TEST(BatchExitCode, IsTheWorstEnding) {
    struct Case {
        std::vector<int> endings;
        bool failOnFindings;
        int expected;
    };
    // The worst ending is not the largest number: 1 wins over 2, and 130 over 1. An ending of 2
    // counts only with failOnFindings, otherwise it gives 0. Of the negative endings, -1 gives
    // exit code 1 and -2 leaves it at 0.
    for (const Case& c :
         {Case{{0, 0}, true, 0}, Case{{0, 2}, false, 0}, Case{{0, 2}, true, 2}, Case{{2, 1, 0}, true, 1},
          Case{{1, 130}, true, 130}, Case{{0, -1}, false, 1}, Case{{0, -2}, true, 0}}) {
        std::vector<BatchJob> jobs;
        for (const int ending : c.endings) {
            jobs.push_back({"x.mdb", "x.txt", ending, std::nullopt});
        }
        EXPECT_EQ(BatchExitCode(jobs, c.failOnFindings), c.expected) << ::testing::PrintToString(c.endings);
    }
}

// The first column is as wide as its longest entry, here the 13 characters of long-name.mdb, plus
// two spaces. Findings is the sum of the last three counters: 1 + 1 + 3 = 5. A job without totals
// shows dashes, which keeps it apart from a scan that found 0.
TEST(BatchSummary, LinesUpTheDatabasesTheirTotalsAndEndings) {
    EXPECT_EQ(BatchSummary({{"long-name.mdb", "out/long-name.txt", 2, ScanCounterSet{140, 2, 1, 1, 3}},
                            {"b.mdb", "out/b.txt", 1, std::nullopt},
                            {"c.mdb", "out/c.txt", BatchJob::kStoppedBeforeIt, std::nullopt}}),
              "Database       Scripts  Suspect  Findings  Ending\n"
              "long-name.mdb  140      2        5         findings\n"
              "b.mdb          -        -        -         failed\n"
              "c.mdb          -        -        -         not scanned: stopped\n");
}

// Writes a database with the single script A and returns its path. Whether the scan finds
// something depends on the source passed in: a source without an Attach line serves as the clean
// database.
std::string WithFindings(const TemporaryDirectory& dir, const std::string& name, const std::string& source) {
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithAliasTable().WithSystemTable();
    builder.AddScriptWithSource("A", source);
    return builder.WriteTo(dir.Path() / (name + ".mdb"));
}

TEST(BatchRun, ScansEveryDatabaseAsARunOfItsOwnAndEndsWithTheWorstEnding) {
    TemporaryDirectory dir;
    const std::string found = WithFindings(dir, "found", "Attach \"~IE4.EXE~x\"\nButton(1)\n");
    const std::string clean = WithFindings(dir, "clean", "Button(1)\n");
    // The folder of the reports is made when missing.
    const std::string out = dir.FilePath("reports/out");

    // In a batch -r names the folder of the reports, and a bare --sarif puts one file beside each
    // report.
    const VexlorRun findings =
        RunVexlor({"--batch", "-r", out, "-k", "button", "--sarif", "--fail-on-findings", "--jobs=2", found, clean});
    EXPECT_EQ(findings.exitCode, 2) << findings.standardError;
    // One script, suspect, with two findings: its Attach line and the Button line asked for by -k.
    // The clean database holds the same Button line and counts 0, since that script has no suspect
    // Attach. Both paths are equally long, so two spaces follow each.
    EXPECT_NE(findings.standardOutput.find(found + "  1        1        2         findings\n"), std::string::npos)
        << findings.standardOutput;
    EXPECT_NE(findings.standardOutput.find(clean + "  1        0        0         done\n"), std::string::npos)
        << findings.standardOutput;
    std::ifstream report(out + "/found.txt");
    const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("    2     Button(1)"), std::string::npos) << "the keywords reach each run: " << text;
    EXPECT_MATCHES_SCHEMA(kSarifSchema, out + "/found.sarif");
    EXPECT_MATCHES_SCHEMA(kSarifSchema, out + "/clean.sarif");

    // Without --fail-on-findings the findings of the first database cannot raise the exit code, so
    // the 1 comes from the missing one.
    const VexlorRun failed = RunVexlor({"--batch", "-r", out, found, dir.FilePath("missing.mdb")});
    EXPECT_EQ(failed.exitCode, 1) << failed.standardOutput;
    EXPECT_NE(failed.standardOutput.find("missing.mdb"), std::string::npos);
    EXPECT_NE(failed.standardOutput.find("failed\n"), std::string::npos) << failed.standardOutput;

    const VexlorRun sameName = RunVexlor({"--batch", "-r", out, found, found});
    EXPECT_EQ(sameName.exitCode, 1);
    EXPECT_NE(sameName.standardError.find("would both write the report"), std::string::npos) << sameName.standardError;
    EXPECT_EQ(sameName.standardOutput, "") << "nothing started";
}

// A quit request to the batch reaches the scans that run and starts no more. The first scan waits for a
// reader of its report, a FIFO: only the request it is handed ends that wait.
TEST(BatchRun, AQuitRequestStopsEveryScan) {
    TemporaryDirectory dir;
    const std::string waiting = WithFindings(dir, "waiting", "Attach \"~IE4.EXE~x\"\n");
    const std::string later = WithFindings(dir, "later", "Attach \"~IE4.EXE~x\"\n");
    std::filesystem::create_directories(dir.Path() / "out");
    // The FIFO has to stand at the very path the batch plans for waiting.mdb, and before the run
    // starts. Without it the report would be an ordinary file, the scan would finish by itself and
    // the test would prove nothing.
    ASSERT_EQ(::mkfifo(dir.FilePath("out/waiting.txt").c_str(), 0600), 0);
    VexlorOptions options;
    options.timeLimit = std::chrono::seconds(30);
    options.whileRunning = [&](int pid) {
        // The pause gives the first scan time to reach the FIFO. The signal then goes to the one
        // process with this pid, not to a process group.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid, SIGTERM);
    };
    // One job at a time keeps the second database from starting while the first scan waits.
    const VexlorRun run = RunVexlor({"--batch", "-r", dir.FilePath("out"), "--jobs=1", waiting, later}, options);
    EXPECT_FALSE(run.timedOut) << "the waiting scan was never asked to quit";
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    // The stopped scan has no totals to read back, hence the dashes, and its ending still counts
    // as 0.
    EXPECT_NE(run.standardOutput.find(waiting + "  -        -        -         done\n"), std::string::npos)
        << run.standardOutput;
    // Four spaces here against two above: "later" is two letters shorter than "waiting", and the
    // columns stay aligned.
    EXPECT_NE(run.standardOutput.find(later + "    -        -        -         not scanned: stopped\n"),
              std::string::npos)
        << run.standardOutput;
}

}  // namespace
