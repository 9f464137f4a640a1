/*
 * Runs the real program on small databases built for each test and compares the written report,
 * the exit code and the text on standard error with what the database contents call for. Each test
 * fills a builder, writes it out through the fixture's Database(), passes that path and Report()
 * to RunVexlor, and reads the report back once the process has ended. The two files share the
 * fixture's temporary directory, so a test has one database and one report at a time. Expected
 * reports are put together from Header(), the finding lines and a totals helper. The suite is
 * instantiated once for Jet3 and once for Jet4, with the same expected text for both.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/report_file.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace {

using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;
using vexlor::mkmdb::JetVersion;

// Four scanned scripts with findings of every kind, added out of name order, plus one whose current
// version has no source row.
TrelvoDatabaseBuilder ScriptsOfEveryKind(JetVersion version) {
    // Changing a source line here changes the expected reports of both tests that use this
    // database: the line numbers, the sections and the totals are written out by hand there.
    TrelvoDatabaseBuilder builder(version);
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable();
    // The aliases let a script attach to the browser without naming its program. Beta's Attach
    // "Browser" is reported through the first one. The second differs in the case of the program
    // name, and Delta, which uses it, has no section in the expected report.
    builder.AddAlias("Browser", "IEXPLORE.EXE").AddAlias("Lower", "iexplore.exe");
    // Gamma's lines end in a bare CR, Beta's in LF, Alpha's in CR LF and Delta's in LF CR, so line
    // splitting is tried with four endings. The bytes EA and 80 lie outside ASCII and must reach
    // the report unchanged.
    builder.AddScriptWithSource("Gamma", "Attach \"~IE4.EXE~Fen\xEAtre \x80\"\rEnd\r");
    builder.AddScript("Alpha", 2)
        .AddScriptSource("Alpha", 1, "Attach \"~IEXPLORE.EXE~Old\"\r\nListBox(1)\r\n")
        .AddScriptSource("Alpha", 2,
                         "' Alpha: logs in through the browser\r\n"
                         "Attach \"~IEXPLORE.EXE~Main Window\"\r\n"
                         "ComboBox(\"Country\").Select(\"France\")  ' the country\t \r\n"
                         " \t listbox(\"Cities\")\r\n"
                         "v = ComboText(\"Name\")\r\n"
                         "Attach \"Notepad\"\r\n"
                         "ComboBox(\"x\")\r\n");
    builder.AddScriptWithSource("Beta", "Attach \"Browser\"\nEdit(\"x\")\nListBox(\"y\")\n");
    // Delta counts as scanned but must give no section: its first ComboBox precedes every attach,
    // and neither Attach("browser") nor Attach "Lower" leads to a finding.
    builder.AddScriptWithSource(
        "Delta", "ComboBox(1)\n\rAttach(\"browser\")\n\rComboBoxes(2)\n\rAttach \"Lower\"\n\rListBox(3)\n\r");
    // The current version is 3 but only version 1 has a source, so the browser attach in it must
    // not be reported. Epsilon is left out of the count too: five scripts are added, and the run
    // announces 4.
    builder.AddScript("Epsilon", 3).AddScriptSource("Epsilon", 1, "Attach \"~IE4.EXE~x\"\nListBox(1)\n");
    return builder;
}

const std::string kHeaderPrefix = "Trelvo Database Scanner\nDatabase: ";

// The expected text has a <date> placeholder and bare line feeds, the form in which
// ReadReportWithoutDate has to hand back the report for the comparisons to hold.
std::string Header(const std::string& databasePath) {
    return kHeaderPrefix + databasePath + "\nDate:     <date>\n";
}

// The directory is a member, so every test instance gets a fresh one that lives as long as the
// test. Database() uses a fixed file name: a second call in one test writes to the same path.
class ScanRunTest : public ::testing::TestWithParam<JetVersion> {
protected:
    std::string Database(const TrelvoDatabaseBuilder& builder) const {
        return builder.WriteTo(m_dir.Path() / "trelvo.mdb");
    }
    std::string Report() const { return m_dir.FilePath("report.txt"); }
    TemporaryDirectory m_dir;
};

TEST_P(ScanRunTest, ReportsEveryKindOfFindingInNameOrder) {
    const std::string database = Database(ScriptsOfEveryKind(GetParam()));
    const VexlorRun run = RunVexlor({"-a", database, "-r", Report()});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(ReadReportWithoutDate(Report()),
              Header(database) +
                  "\nScript 'Alpha'\n"
                  "    2 Attach \"~IEXPLORE.EXE~Main Window\"\n"
                  "    3     ComboBox(\"Country\").Select(\"France\")  ' the country\t \n"
                  "    4     listbox(\"Cities\")\n"
                  "    5     v = ComboText(\"Name\")\n"
                  "\nScript 'Beta'\n"
                  "    1 Attach \"Browser\"\n"
                  "    3     ListBox(\"y\")\n"
                  "\nScript 'Gamma'\n"
                  "    1 Attach \"~IE4.EXE~Fen\xEAtre \x80\"\n" +
                  ExpectedTotals(4, 3, 1, 2, 4));
    EXPECT_NE(run.standardError.find("Scanning 4 scripts ..."), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("Done."), std::string::npos);
    EXPECT_NE(run.standardError.find("[Vexlor]\nThe scan is completed.\nPlease read the report in file " + Report() +
                                     "\n\nClick OK to view the report in " + ConsoleViewerName() +
                                     ", click Cancel to quit.\n"),
              std::string::npos)
        << run.standardError;
}

TEST_P(ScanRunTest, KeywordsReplaceTheDefaultList) {
    const std::string database = Database(ScriptsOfEveryKind(GetParam()));
    // Both spellings of the option are used, with the keyword as a separate argument and joined to
    // -k. The lower-case "listbox" must also find Beta's ListBox, so keywords match without regard
    // to case.
    const VexlorRun run = RunVexlor({"-a", database, "-r", Report(), "-k", "Edit", "-klistbox"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    // Alpha loses its ComboBox and ComboText lines because the given keywords are not added to the
    // default ones, and Beta gains Edit. That leaves 3 keyword lines instead of 4; the other
    // totals do not move, since attaches are reported independently of the keywords.
    EXPECT_EQ(ReadReportWithoutDate(Report()), Header(database) +
                                                   "\nScript 'Alpha'\n"
                                                   "    2 Attach \"~IEXPLORE.EXE~Main Window\"\n"
                                                   "    4     listbox(\"Cities\")\n"
                                                   "\nScript 'Beta'\n"
                                                   "    1 Attach \"Browser\"\n"
                                                   "    2     Edit(\"x\")\n"
                                                   "    3     ListBox(\"y\")\n"
                                                   "\nScript 'Gamma'\n"
                                                   "    1 Attach \"~IE4.EXE~Fen\xEAtre \x80\"\n" +
                                                   ExpectedTotals(4, 3, 1, 2, 3));
}

TEST_P(ScanRunTest, ADatabaseWithoutScripts) {
    TrelvoDatabaseBuilder builder(GetParam());
    builder.WithScriptTables().WithAliasTable().WithSystemTable();
    const std::string database = Database(builder);
    const VexlorRun run = RunVexlor({"-a", database, "-r", Report()});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(ReadReportWithoutDate(Report()), Header(database) + ExpectedTotals(0, 0, 0, 0, 0));
    EXPECT_NE(run.standardError.find("Scanning 0 scripts ..."), std::string::npos);
}

TEST_P(ScanRunTest, NullNamesAndSourcesAreScannedAsEmptyTexts) {
    TrelvoDatabaseBuilder builder(GetParam());
    builder.WithScriptTables().WithAliasTable().WithSystemTable();
    // std::monostate stores a null source. The row exists, so the script is scanned and raises the
    // first total to 2, but an empty text has no findings and therefore no section.
    builder.AddScript("NoSource", 1).AddScriptSource("NoSource", 1, std::monostate{});
    builder.AddScriptWithSource("Real", "Attach \"~IE4.EXE~x\"\n");
    const std::string database = Database(builder);
    const VexlorRun run = RunVexlor({"-a", database, "-r", Report()});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(ReadReportWithoutDate(Report()),
              Header(database) + "\nScript 'Real'\n    1 Attach \"~IE4.EXE~x\"\n" + ExpectedTotals(2, 1, 0, 1, 0));
}

// The report is complete, with the error block, and ends, as the completion box begins, with the
// sentence that the scan stopped; the exit code, 1, says so too.
TEST_P(ScanRunTest, AMissingAliasTableEndsTheScanWithTheDatabaseErrorBlockAndExitCodeOne) {
    TrelvoDatabaseBuilder builder(GetParam());
    builder.WithScriptTables().WithSystemTable().AddScriptWithSource("A", "Attach \"~IE4.EXE~x\"\n");
    const std::string database = Database(builder);
    const VexlorRun run = RunVexlor({"-a", database, "-r", Report()});
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    const std::string stopped =
        "The scan stopped after a database error: 0 scripts were scanned. Scripts that were not scanned may need "
        "attention.";
    EXPECT_NE(run.standardError.find("[Vexlor]\n" + stopped + "\n"), std::string::npos) << run.standardError;
    const std::string report = ReadReportWithoutDate(Report());
    const std::string errorStart =
        Header(database) +
        "\n-------------------------------------\n Database Error:\n   scode =        0x800a0c06\n"
        "   nAfxDaoError = 0x00000000\n   pErrorInfo:\n       lErrorCode =     0x00000c06\n";
    // Only the start, the table name and the end are compared, because the wording inside
    // strDescription is not fixed here. The closing quote in the ending below ties the end of that
    // description to the block's last rule.
    EXPECT_EQ(report.substr(0, errorStart.size()), errorStart) << report;
    EXPECT_NE(report.find("       strDescription = '"), std::string::npos);
    EXPECT_NE(report.find("ZV_MAP_ATTACH_ALIAS"), std::string::npos) << report;
    EXPECT_TRUE(report.ends_with("'\n-------------------------------------\n" + ExpectedTotalLines(0, 0, 0, 0, 0) +
                                 stopped + "\n"))
        << report;
}

// A data page of the scripts' sources that is zeroed on disk is damage the report names, not a scan of
// fewer scripts.
TEST_P(ScanRunTest, AZeroedPageEndsTheScanWithTheErrorBlockNamingTheTableAndThePage) {
    TrelvoDatabaseBuilder builder(GetParam());
    // Compressed text keeps one byte per character in Jet4 as well, where text is otherwise stored
    // as UTF-16. Without it the byte search for the marker below would fail for that format.
    builder.WithScriptTables().WithSystemTable().AddSystemRow(1, 5, 0, 0).WithAliasTable().CompressText(true);
    const std::string marker = "~IE4.EXE~zeroed";
    builder.AddScriptWithSource("A", "Attach \"" + marker + "\"\r\n");
    const std::string database = Database(builder);
    std::string bytes;
    {
        std::ifstream file(database, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::size_t pageSize = GetParam() == JetVersion::Jet3 ? 2048 : 4096;
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << "the source is kept in its row";
    // Pages are numbered from 0 at the start of the file, so integer division gives the page that
    // holds the marker: in Jet4, offset 45100 lies in page 11, which starts at 45056. The same
    // number is expected in the error text.
    const std::size_t page = at / pageSize;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * pageSize), pageSize, '\0');
    // The temporary stream is closed at the end of this statement, so the damaged file is complete
    // on disk before the program opens it. Its length is unchanged; only one page differs.
    std::ofstream(database, std::ios::binary | std::ios::trunc) << bytes;

    const VexlorRun run = RunVexlor({"-a", database, "-r", Report()});
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    const std::string report = ReadReportWithoutDate(Report());
    EXPECT_NE(report.find(" Database Error:\n"), std::string::npos) << report;
    EXPECT_NE(report.find("page " + std::to_string(page) + ", named in the usage map of table 'ZV_SCRIPT_SOURCE'"),
              std::string::npos)
        << report;
    EXPECT_TRUE(report.ends_with(ExpectedTotalLines(0, 0, 0, 0, 0) +
                                 "The scan stopped after a database error: 0 scripts were scanned. Scripts that were "
                                 "not scanned may need attention.\n"))
        << report;
}

TEST_P(ScanRunTest, AnExistingReportIsOverwritten) {
    // The old content is far longer than the new report, so a program that wrote over it without
    // truncating would leave a tail of x's and fail the comparison.
    std::ofstream(Report()) << std::string(10000, 'x');
    TrelvoDatabaseBuilder builder(GetParam());
    builder.WithScriptTables().WithAliasTable().WithSystemTable();
    const std::string database = Database(builder);
    ASSERT_EQ(RunVexlor({"-a", database, "-r", Report()}).exitCode, 0);
    EXPECT_EQ(ReadReportWithoutDate(Report()), Header(database) + ExpectedTotals(0, 0, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ScanRunTest, ::testing::Values(JetVersion::Jet3, JetVersion::Jet4),
                         [](const auto& version) { return version.param == JetVersion::Jet3 ? "Jet3" : "Jet4"; });

}  // namespace
