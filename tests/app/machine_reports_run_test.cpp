// The machine reports and the quiet run of the real program, as a CI job runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/schema_check.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace {

using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

// One run covers both places for a machine report: --json=- sends it to standard output, while a
// bare --sarif names the file after the report, so out.txt gives out.sarif.
TEST(MachineReportRun, QuietJsonOnStandardOutputAndSarifBesideTheReportFailOnFindings) {
    TemporaryDirectory dir;
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithAliasTable().WithSystemTable();
    builder.AddScriptWithSource("A", "Attach \"~IE4.EXE~x\"\nComboBox(1)\n");
    const std::string database = builder.WriteTo(dir.Path() / "trelvo.mdb");
    const std::string report = dir.FilePath("out.txt");

    const VexlorRun run =
        RunVexlor({"-a", database, "-r", report, "--json=-", "--sarif", "--quiet", "--fail-on-findings"});
    // The scan itself succeeded; the 2 comes from --fail-on-findings.
    EXPECT_EQ(run.exitCode, 2) << run.standardError;
    EXPECT_EQ(run.standardError, "") << "no progress and no completion box";
    const std::string json = dir.FilePath("stdout.json");
    // The schema check takes a file, so the output is stored first, in binary mode to keep its
    // bytes. The temporary stream is closed at the end of the statement, before the check reads
    // the file.
    std::ofstream(json, std::ios::binary) << run.standardOutput;
    EXPECT_MATCHES_SCHEMA(kReportSchema, json);
    // No -k was given: ComboBox is looked for by default, and its keyword is reported in capitals.
    EXPECT_NE(run.standardOutput.find("\"keyword\": \"COMBOBOX\""), std::string::npos) << run.standardOutput;
    EXPECT_EQ(run.standardOutput.find('\r'), std::string::npos) << "standard output keeps plain line feeds";
    EXPECT_MATCHES_SCHEMA(kSarifSchema, dir.FilePath("out.sarif"));
    // With '-' the JSON goes to standard output only, not to a file beside the report as well.
    EXPECT_FALSE(std::filesystem::exists(dir.FilePath("out.json")));
}

// A machine report that cannot be written ends the run as a report that cannot: a box names it, exit code 1.
TEST(MachineReportRun, AFailedWriteOfAMachineReportEndsWithABoxNamingIt) {
    TemporaryDirectory dir;
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithAliasTable().WithSystemTable();
    builder.AddScriptWithSource("A", "Attach \"~IE4.EXE~x\"\n");
    const std::string database = builder.WriteTo(dir.Path() / "trelvo.mdb");
    // On Linux /dev/full can be opened, but writes to it fail as on a full disk, so the error
    // arises while writing and not on opening.
    const VexlorRun run = RunVexlor({"-a", database, "-r", dir.FilePath("out.txt"), "--json=/dev/full"});
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    EXPECT_NE(run.standardError.find("[Vexlor]\nThe report file '/dev/full' "), std::string::npos) << run.standardError;
    // The completion message must not follow a failed report.
    EXPECT_EQ(run.standardError.find("The scan is completed."), std::string::npos) << run.standardError;
}

}  // namespace
