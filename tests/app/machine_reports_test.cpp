// The JSON and SARIF reports written beside the text report by the same scan, and the options that
// quiet the run and set its exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_settings.h"
#include "app/scan_app.h"
#include "platform/framework/message_box.h"
#include "resources/progress_dialog_template.h"
#include "support/recording_front_end.h"
#include "support/report_file.h"
#include "support/schema_check.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"

using namespace vexlor::app;
using namespace vexlor::framework;

namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;
using vexlor::mkmdb::JetVersion;

// Reads in binary mode, so the \r\n line ends that some checks look for arrive unchanged. A file
// that cannot be opened gives an empty string, not a failure: a search for expected text then
// fails, but a check that a text is absent would pass.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The finding lines of a text report: those that begin with a line number.
std::size_t FindingLines(const std::string& report) {
    // Optional spaces, digits and one more space must open the line: "  12 Attach" counts, "Date:
    // 12" does not. The pattern is built once and kept for later calls.
    static const std::regex kFindingLine("^ *[0-9]+ ");
    std::istringstream lines(report);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += std::regex_search(line, kFindingLine) ? 1 : 0;
    }
    return count;
}

// GoogleTest makes a new fixture for each test, so the folder and the front end start empty there.
// Runs within one test share both: a later run writes over report.txt, and recorded boxes add up
// until m_frontEnd is replaced.
class MachineReportTest : public ::testing::Test {
protected:
    int RunApp(std::vector<std::string> arguments, const Settings& settings = Settings{}) {
        // The program name goes in before the pointers are taken, because an insertion afterwards
        // could move the strings and leave argv dangling. The vector is a parameter by value, so
        // the strings outlive the run.
        arguments.insert(arguments.begin(), "vexlor");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        CScanApp app(settings, m_frontEnd);
        return AfxWinMain(app, static_cast<int>(argv.size()), argv.data());
    }
    std::string Report() const { return m_dir.FilePath("report.txt"); }
    // A bare --json or --sarif takes its path from the text report: report.txt leads to
    // report.json and report.sarif. These names must keep the same stem as Report().
    std::string Json() const { return m_dir.FilePath("report.json"); }
    std::string Sarif() const { return m_dir.FilePath("report.sarif"); }

    // Scripts with every kind of finding, one named and written with bytes of the code page above 127,
    // and one without findings.
    std::string FindingsDatabase() const {
        TrelvoDatabaseBuilder builder(JetVersion::Jet4);
        builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
        // This alias is what makes Attach("Browser") in the script Mapped a finding with a module
        // of its own, IEXPLORE.EXE.
        builder.AddAlias("Browser", "IEXPLORE.EXE");
        // The name and the source hold quotes, a backslash and code page bytes, all of which need
        // escaping or conversion in JSON. The tab before ListBox is there to be trimmed.
        builder.AddScriptWithSource("Caf\xE9 \"quoted\"", "Attach \"~IE4.EXE~Men\xFC\"\n\tListBox(\"\xC4\\\")\n");
        builder.AddScriptWithSource("Mapped", "x = Attach(\"Browser\")\nComboBox(1) ' \t tab\n");
        builder.AddScriptWithSource("Quiet", "Window(1)\n");
        return builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    }

    // Both machine reports match their schemas, and SARIF has one result per finding line.
    void ExpectValidMachineReports() const {
        EXPECT_MATCHES_SCHEMA(kReportSchema, Json());
        EXPECT_MATCHES_SCHEMA(kSarifSchema, Sarif());
        // The text report is the measure: each SARIF result carries one ruleId, so both counts
        // must agree, also after a scan that stopped early.
        EXPECT_EQ(Count(Bytes(Sarif()), "\"ruleId\":"), FindingLines(ReadReportWithoutDate(Report())));
    }

    TemporaryDirectory m_dir;
    RecordingFrontEnd m_frontEnd;
};

TEST_F(MachineReportTest, AFinishedScanWritesAllThreeFromOneScanWithTheTextReportUnchanged) {
    const std::string database = FindingsDatabase();
    // Each of the two runs ends with a completion box, which takes one answer. Cancel closes it
    // without opening the viewer.
    m_frontEnd.answers = {IDCANCEL, IDCANCEL};
    // The baseline run has no machine reports and writes to plain.txt, so that the second run does
    // not replace it.
    ASSERT_EQ(RunApp({"-a", database, "-r", m_dir.FilePath("plain.txt")}), 0);
    ASSERT_EQ(RunApp({"-a", database, "-r", Report(), "--json", "--sarif"}), 0);

    // The header above the Date line names the report's own path, which differs between the runs,
    // so the comparison starts at that line. If the line were absent, substr would throw
    // std::out_of_range.
    const auto afterHeaderPath = [](const std::string& report) { return report.substr(report.find("\nDate:")); };
    EXPECT_EQ(afterHeaderPath(ReadReportWithoutDate(Report())),
              afterHeaderPath(ReadReportWithoutDate(m_dir.FilePath("plain.txt"))))
        << "the text report is the same but for its own path";
    ExpectValidMachineReports();
    // Two lines each from the first two scripts; Quiet adds none.
    EXPECT_EQ(FindingLines(ReadReportWithoutDate(Report())), 4u);
    const std::string json = Bytes(Json());
    // The code page byte E9 becomes the UTF-8 pair C3 A9, and the quotes in the name are escaped.
    EXPECT_NE(json.find("\"name\": \"Caf\xC3\xA9 \\\"quoted\\\"\""), std::string::npos) << json;
    // In the source this is ListBox("Ä\"): each quote becomes \", the byte C4 becomes C3 84 and
    // the backslash is doubled. The text starts at ListBox, without the leading tab.
    EXPECT_NE(json.find("\"text\": \"ListBox(\\\"\xC3\x84\\\\\\\")\", \"keyword\": \"LISTBOX\""), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"kind\": \"mappedAttach\", \"line\": 1, \"text\": \"x = Attach(\\\"Browser\\\")\", "
                        "\"alias\": \"Browser\", \"module\": \"IEXPLORE.EXE\""),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("Quiet"), std::string::npos) << "a script without findings is left out";
    // The count covers the scripts of the database, so it includes Quiet, which is missing from
    // the findings.
    EXPECT_NE(json.find("\"state\": \"finished\", \"scriptCount\": 3}"), std::string::npos) << json;
    const std::string sarif = Bytes(Sarif());
    EXPECT_NE(sarif.find("\"uri\": \"file://" + database + "\""), std::string::npos) << sarif;
    EXPECT_NE(sarif.find("\"executionSuccessful\": true"), std::string::npos);
    EXPECT_EQ(sarif.find("toolExecutionNotifications"), std::string::npos);
}

TEST_F(MachineReportTest, StoppedScansSayHowTheyEnded) {
    struct Stop {
        const char* name;
        RecordingFrontEnd::Event event;
        const char* state;
    };
    for (const Stop& stop : {Stop{"cancel", RecordingFrontEnd::Event::Command, "cancelled"},
                             Stop{"quit", RecordingFrontEnd::Event::Quit, "quitRequest"}}) {
        SCOPED_TRACE(stop.name);
        RecordingFrontEnd frontEnd;
        // A new front end clears the pump count and the boxes of the previous round. It has to
        // come before whenIdle and answers are set, since the assignment replaces those as well.
        m_frontEnd = RecordingFrontEnd();
        const std::string database = FindingsDatabase();
        // Pump 2 comes before the first script, pump 3 before the second.
        m_frontEnd.whenIdle = [&](long) {
            // The equality ties the event to the second pump; a test for "at least 2" would queue
            // it again on later pumps.
            if (m_frontEnd.idleCounts.size() == 2) {
                m_frontEnd.events.emplace_back(stop.event, IDC_CANCEL_BUTTON);
            }
        };
        m_frontEnd.answers = {IDCANCEL};
        EXPECT_EQ(RunApp({"-a", database, "-r", Report(), "--json", "--sarif", "--fail-on-findings"}), 0)
            << "only a finished scan fails on findings";
        ExpectValidMachineReports();
        // scriptCount is still 3, the scripts in the database, although the scan ended before it
        // had gone through them.
        EXPECT_NE(Bytes(Json()).find(std::string("\"state\": \"") + stop.state +
                                     "\", \"scriptCount\": 3, "
                                     "\"message\": \"The scan stopped after"),
                  std::string::npos)
            << Bytes(Json());
        const std::string sarif = Bytes(Sarif());
        // The match spans the line break and the indentation, so the notification must directly
        // follow the false flag.
        EXPECT_NE(sarif.find("\"executionSuccessful\": false,\r\n        \"toolExecutionNotifications\": [{\"level\": "
                             "\"error\", \"message\": {\"text\": \"The scan stopped after"),
                  std::string::npos)
            << sarif;
    }
}

TEST_F(MachineReportTest, ADatabaseErrorIsTheEndingWithItsNumberAndDescription) {
    // There is no WithAliasTable here, and that is the error: the alias query fails before the
    // scripts are counted.
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0);
    builder.AddScriptWithSource("A", "Attach \"~IE4.EXE~x\"\n");
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    m_frontEnd.answers = {IDCANCEL};
    // The database error decides the exit code, 1, even with --fail-on-findings. SARIF gets its
    // path spelled out here, the other form of the option.
    EXPECT_EQ(RunApp({"-a", database, "-r", Report(), "--json", "--sarif=" + Sarif(), "--fail-on-findings"}), 1);
    ExpectValidMachineReports();
    const std::string json = Bytes(Json());
    // The message comes straight after the state, with no scriptCount between them, because the
    // scan stopped before the count was known.
    EXPECT_NE(json.find("\"state\": \"databaseError\", \"message\": \"The scan stopped after a database error"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"databaseError\": {\"number\": 3078, \"description\": \""), std::string::npos) << json;
    EXPECT_NE(Bytes(Sarif()).find("Database error 3078: "), std::string::npos) << Bytes(Sarif());
}

TEST_F(MachineReportTest, FailOnFindingsEndsAFinishedScanWithFindingsWithTwo) {
    const std::string database = FindingsDatabase();
    TrelvoDatabaseBuilder clean(JetVersion::Jet4);
    clean.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    // ComboBox(1) on its own is no finding, though the same statement after an Attach is one in
    // the script Mapped.
    clean.AddScriptWithSource("A", "ComboBox(1)\n");
    const std::string cleanDatabase = clean.WriteTo(m_dir.Path() / "clean.mdb");
    m_frontEnd.answers = {IDCANCEL, IDCANCEL, IDCANCEL};
    // The same database gives 2 with the option and 0 without it, so findings alone do not change
    // the exit code. The value 2 also stays distinct from 1, the code of a run that failed.
    EXPECT_EQ(RunApp({"-a", database, "-r", Report(), "--fail-on-findings"}), 2);
    EXPECT_EQ(RunApp({"-a", cleanDatabase, "-r", Report(), "--fail-on-findings"}), 0);
    EXPECT_EQ(RunApp({"-a", database, "-r", Report()}), 0);
}

TEST_F(MachineReportTest, QuietShowsNothingButFailuresAndNoViewerNeverAsks) {
    const std::string database = FindingsDatabase();
    // Two answers serve three runs, as the first quiet run shows no box. OK is chosen because it
    // is the answer that would normally open the report, so an empty viewedPaths means something.
    m_frontEnd.answers = {IDOK, IDOK};
    EXPECT_EQ(RunApp({"-a", database, "-r", Report(), "--quiet"}), 0);
    EXPECT_FALSE(m_frontEnd.dialog_.shown);
    EXPECT_TRUE(m_frontEnd.boxes.empty());
    EXPECT_TRUE(m_frontEnd.viewedPaths.empty());

    EXPECT_EQ(RunApp({"-a", database, "-r", Report(), "--no-viewer"}), 0);
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text, "The scan is completed.\r\nPlease read the report in file " + Report());
    // The box has only an OK button, as there is no question left to answer.
    EXPECT_EQ(m_frontEnd.boxes[0].style, MB_ICONINFORMATION | MB_OK);
    EXPECT_TRUE(m_frontEnd.viewedPaths.empty()) << "OK does not open the report";

    // The report path is an existing folder, so the file cannot be created. The front end was not
    // reset, which makes this box the second one, at index 1.
    EXPECT_EQ(RunApp({"-a", database, "-r", m_dir.Path().string(), "--quiet"}), 1);
    ASSERT_EQ(m_frontEnd.boxes.size(), 2u) << "a failure is still shown";
    EXPECT_NE(m_frontEnd.boxes[1].text.find("cannot be created"), std::string::npos);
}

TEST_F(MachineReportTest, AMachineReportThatCannotBeCreatedEndsTheRunLikeTheReport) {
    const std::string database = FindingsDatabase();
    const std::string sarif = m_dir.FilePath("no-such-folder/out.sarif");
    // The text report could be created here; the SARIF path alone fails the run, with the same
    // sentence and exit code that a text report would give. The missing folder is not created on
    // the way.
    EXPECT_EQ(RunApp({"-a", database, "-r", Report(), "--sarif=" + sarif}), 1);
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text,
              "The report file '" + sarif + "' cannot be created: No such file or directory.");
}

TEST_F(MachineReportTest, AMachineReportOverTheDatabaseOrTheTextReportIsRefused) {
    const std::string database = FindingsDatabase();
    const std::string databaseBytes = Bytes(database);
    // The first two options collide with the database, the third with the text report of the same
    // run.
    for (const std::string& option : {"--json=" + database, "--sarif=" + database, "--json=" + Report()}) {
        SCOPED_TRACE(option);
        // Without the reset the boxes would add up, and the check for exactly one would fail in
        // the second round.
        m_frontEnd = RecordingFrontEnd();
        EXPECT_EQ(RunApp({"-a", database, "-r", Report(), option}), 1);
        ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
        EXPECT_NE(m_frontEnd.boxes[0].text.find("Choose another report file."), std::string::npos)
            << m_frontEnd.boxes[0].text;
    }
    // Compared once after the three runs, so a write by any of them would show.
    EXPECT_EQ(Bytes(database), databaseBytes);
}

}  // namespace
