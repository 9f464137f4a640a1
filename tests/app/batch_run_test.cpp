// --batch: many databases, each scanned as a run of its own, and the summary of how each ended.
#include "app/batch_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/schema_check.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace {

using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

TEST(BatchPlan, NamesEachReportAfterItsDatabaseAndKeepsSharedNamesApart) {
    const std::vector<BatchJob> jobs = PlanBatch({"a/trelvo.mdb", "b/trelvo.MDB", "c/other.mdb", "trelvo"}, "out");
    std::vector<std::string> reports;
    for (const BatchJob& job : jobs) {
        reports.push_back(job.report);
    }
    EXPECT_EQ(reports,
              (std::vector<std::string>{"out/trelvo.txt", "out/trelvo-2.txt", "out/other.txt", "out/trelvo-3.txt"}));
}

TEST(BatchExitCode, IsTheWorstEnding) {
    struct Case {
        std::vector<int> endings;
        bool failOnFindings;
        int expected;
    };
    for (const Case& c : {Case{{0, 0}, true, 0}, Case{{0, 2}, false, 0}, Case{{0, 2}, true, 2},
                          Case{{2, 1, 0}, true, 1}, Case{{1, 130}, true, 130}, Case{{0, -1}, false, 1}}) {
        std::vector<BatchJob> jobs;
        for (const int ending : c.endings) {
            jobs.push_back({"x.mdb", "x.txt", ending});
        }
        EXPECT_EQ(BatchExitCode(jobs, c.failOnFindings), c.expected) << ::testing::PrintToString(c.endings);
    }
}

TEST(BatchSummary, LinesUpTheDatabasesTheirReportsAndEndings) {
    EXPECT_EQ(BatchSummary({{"long-name.mdb", "out/long-name.txt", 2}, {"b.mdb", "out/b.txt", 1}}),
              "Database       Report             Ending\n"
              "long-name.mdb  out/long-name.txt  findings\n"
              "b.mdb          out/b.txt          failed\n");
}

std::string WithFindings(const TemporaryDirectory& dir, const std::string& name, const std::string& source) {
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithAliasTable().WithSystemTable();
    builder.AddScriptWithSource("A", source);
    std::filesystem::create_directories(dir.Path() / name);
    return builder.WriteTo(dir.Path() / name / "trelvo.mdb");
}

TEST(BatchRun, ScansEveryDatabaseAsARunOfItsOwnAndEndsWithTheWorstEnding) {
    TemporaryDirectory dir;
    const std::string found = WithFindings(dir, "found", "Attach \"~IE4.EXE~x\"\nButton(1)\n");
    const std::string clean = WithFindings(dir, "clean", "Button(1)\n");
    std::filesystem::create_directories(dir.Path() / "out");
    const std::string out = dir.FilePath("out");

    const VexlorRun findings =
        RunVexlor({"--batch", "-r", out, "-k", "button", "--sarif", "--fail-on-findings", "--jobs=2", found, clean});
    EXPECT_EQ(findings.exitCode, 2) << findings.standardError;
    EXPECT_NE(findings.standardOutput.find(found + "  " + out + "/trelvo.txt    findings\n"), std::string::npos)
        << findings.standardOutput;
    EXPECT_NE(findings.standardOutput.find(clean + "  " + out + "/trelvo-2.txt  done\n"), std::string::npos)
        << findings.standardOutput;
    std::ifstream report(out + "/trelvo.txt");
    const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("    2     Button(1)"), std::string::npos) << "the keywords reach each run: " << text;
    EXPECT_MATCHES_SCHEMA(kSarifSchema, out + "/trelvo.sarif");
    EXPECT_MATCHES_SCHEMA(kSarifSchema, out + "/trelvo-2.sarif");

    const VexlorRun failed = RunVexlor({"--batch", "-r", out, found, dir.FilePath("missing.mdb")});
    EXPECT_EQ(failed.exitCode, 1) << failed.standardOutput;
    EXPECT_NE(failed.standardOutput.find("missing.mdb"), std::string::npos);
    EXPECT_NE(failed.standardOutput.find("failed\n"), std::string::npos) << failed.standardOutput;
}

}  // namespace
