#include "app/scan_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/framework/message_box.h"
#include "platform/framework/settings.h"
#include "resources/progress_dialog_template.h"
#include "support/recording_front_end.h"
#include "support/report_file.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"

namespace {

using mkmdb::JetVersion;
using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

// The application driven in-process, as main drives it, on a recording front end.
class ScanAppTest : public ::testing::Test {
protected:
    int RunApp(std::vector<std::string> arguments, const Settings& settings = Settings{}) {
        arguments.insert(arguments.begin(), "vexlor");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        CScanApp app(settings, m_frontEnd);
        return AfxWinMain(app, static_cast<int>(argv.size()), argv.data());
    }
    std::string Report() const { return m_dir.FilePath("report.txt"); }

    TemporaryDirectory m_dir;
    RecordingFrontEnd m_frontEnd;
};

TEST_F(ScanAppTest, RunsTheWholeScanAndNamesTheReportInTheCompletionBox) {
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    builder.AddScriptWithSource("Alpha", "Attach \"~IE4.EXE~Main\"\nwindow(1)\nListBox(2)\n");
    builder.AddScriptWithSource("Beta", "Attach \"~IE4.EXE~x\"\nButton(1)\n");
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    m_frontEnd.answers = {IDCANCEL};

    EXPECT_EQ(RunApp({"-a", database, "-r", Report(), "-k", "button"}), 0);
    EXPECT_EQ(ReadReportWithoutDate(Report()), "Trelvo Database Scanner\nDatabase: " + database +
                                                   "\nDate:     <date>\n"
                                                   "\nScript 'Alpha'\n    1 Attach \"~IE4.EXE~Main\"\n"
                                                   "\nScript 'Beta'\n    1 Attach \"~IE4.EXE~x\"\n"
                                                   "    2     Button(1)\n" +
                                                   ExpectedTotals(2, 2, 0, 2, 1));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_TRUE(m_frontEnd.boxes[0].text.starts_with("The scan is completed.")) << m_frontEnd.boxes[0].text;
    EXPECT_TRUE(m_frontEnd.viewedPaths.empty()) << "Cancel declines the viewer";
    EXPECT_EQ(m_frontEnd.dialog_.texts[IDC_STATUS], "Done.");
}

// OK in the completion box starts the viewer; one that cannot start gets a box naming it and why.
TEST_F(ScanAppTest, AViewerThatCannotStartIsNamedInABox) {
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    m_frontEnd.answers = {IDOK};
    m_frontEnd.viewerFailure = StartFailure{"mousepad", "No such file or directory"};

    EXPECT_EQ(RunApp({"-a", database, "-r", Report()}), 0);
    EXPECT_EQ(m_frontEnd.viewedPaths, std::vector<std::string>{Report()});
    ASSERT_EQ(m_frontEnd.boxes.size(), 2u);
    EXPECT_EQ(m_frontEnd.boxes[1].text,
              "The viewer 'mousepad' cannot be started to show the report: No such file or directory.");
    EXPECT_EQ(m_frontEnd.boxes[1].style, static_cast<unsigned>(MB_ICONEXCLAMATION));
}

TEST_F(ScanAppTest, EachRunUsesTheSettingsItWasGiven) {
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    builder.AddScriptWithSource("Caf\xE9", "Attach \"~IE4.EXE~Main\"\n");
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    Settings utf8;
    utf8.database = database;
    utf8.report = m_dir.FilePath("from-settings.txt");
    utf8.reportEncoding = ReportEncoding::Utf8;
    m_frontEnd.answers = {IDCANCEL, IDCANCEL};

    ASSERT_EQ(RunApp({}, utf8), 0);
    ASSERT_EQ(RunApp({"-a", database, "-r", Report()}), 0);
    EXPECT_NE(ReadReportWithoutDate(utf8.report).find("Script 'Caf\xC3\xA9'"), std::string::npos);
    EXPECT_NE(ReadReportWithoutDate(Report()).find("Script 'Caf\xE9'"), std::string::npos)
        << "the second run keeps the default encoding";
}

TEST_F(ScanAppTest, AFailedValidationEndsWithOneAndWritesNoReport) {
    TrelvoDatabaseBuilder builder(JetVersion::Jet4);
    builder.WithScriptTables();
    const std::string database = builder.WriteTo(m_dir.Path() / "trelvo.mdb");

    EXPECT_EQ(RunApp({"-a", database, "-r", Report()}), 1);
    EXPECT_FALSE(std::filesystem::exists(Report()));
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_TRUE(m_frontEnd.boxes[0].text.starts_with("Failed to open database [" + database + "]."));
}

TEST_F(ScanAppTest, AnInvalidCommandLineEndsAsAValueWithOneAfterTheUsageBox) {
    try {
        RunApp({"-x"});
        FAIL() << "the command line was accepted";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.ExitCode(), 1);
    }
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text, kUsageText);
}

}  // namespace
