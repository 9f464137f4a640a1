/*
 * Feeds parameter lists through DispatchCommandLine into a CScanCommandLineInfo and checks how
 * each ends. An accepted line leaves its values in the object's fields; a refused one throws
 * ProgramEnd with exit code 1 after an error line and the usage box; --help and --version throw it
 * with 0 after printing. Each of these endings has a parameterized test with a table of cases. A
 * RecordingFrontEnd collects the message boxes and string streams take the output, so a test can
 * check what was shown and also that nothing else was. The remaining tests cover the long options
 * and the fixed texts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_settings.h"
#include "app/program_version.h"
#include "app/scan_command_line_info.h"
#include "platform/framework/application.h"
#include "platform/framework/message_box.h"
#include "support/recording_front_end.h"

using namespace vexlor::app;
using namespace vexlor::framework;

namespace {

// One accepted command line with the three values expected from it; an empty string stands for a
// value that was not given or was given empty.
struct ValidCase {
    std::vector<std::string> parameters;
    std::string database;
    std::string report;
    std::string keywords;
};

// Test names and failure messages show the parameters, not the struct's bytes (pointers among them).
void PrintTo(const ValidCase& c, std::ostream* out) {
    *out << "[";
    // The first parameter is recognised by its address, so the loop must go by reference; a copy
    // would never match and a space would follow the bracket. The list -a, X.mdb prints as [-a
    // X.mdb].
    for (const std::string& parameter : c.parameters) {
        *out << (&parameter == c.parameters.data() ? "" : " ") << parameter;
    }
    *out << "]";
}

// Parses a line that is expected to be accepted. A refused line throws ProgramEnd out of here and
// so fails the calling test. The front end belongs to the caller, who can look at its boxes
// afterwards.
CScanCommandLineInfo Parse(const std::vector<std::string>& parameters, FrontEnd& frontEnd) {
    CScanCommandLineInfo info(frontEnd);
    DispatchCommandLine(parameters, info);
    return info;
}

class ValidCommandLine : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidCommandLine, GivesTheValues) {
    const ValidCase& c = GetParam();
    RecordingFrontEnd frontEnd;
    const CScanCommandLineInfo info = Parse(c.parameters, frontEnd);
    EXPECT_TRUE(frontEnd.boxes.empty());
    EXPECT_EQ(info.m_strDatabase, c.database);
    EXPECT_EQ(info.m_strReport, c.report);
    EXPECT_EQ(info.m_strKeywords, c.keywords);
    // No option may still be waiting for its value once the last parameter is handled.
    EXPECT_EQ(info.m_nPending, CScanCommandLineInfo::None);
}

// A value may follow its option or be joined to it, so -report.txt is -r with the value eport.txt.
// Keywords are upper-cased and each is put after a tab: combobox and ListView give
// "\tCOMBOBOX\tLISTVIEW". Paths keep their case. A separate second -a replaces the first value,
// even one that was joined, while a joined second value is refused (see the cases below). An empty
// value is accepted for -a but not for -k.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ValidCommandLine,
    ::testing::Values(
        ValidCase{{}, "", "", ""}, ValidCase{{"-a", "X.mdb", "-r", "out.txt"}, "X.mdb", "out.txt", ""},
        ValidCase{{"-aX.mdb", "-rout.txt"}, "X.mdb", "out.txt", ""},
        ValidCase{{"/a", "X.mdb", "-A", "Y.mdb"}, "Y.mdb", "", ""}, ValidCase{{"/AX.mdb"}, "X.mdb", "", ""},
        ValidCase{{"-k", "combobox", "-kListView"}, "", "", "\tCOMBOBOX\tLISTVIEW"},
        ValidCase{{"-K", "Edit", "/k", "listview"}, "", "", "\tEDIT\tLISTVIEW"},
        ValidCase{{"-a", "x.mdb", "-a", "y.mdb"}, "y.mdb", "", ""},
        ValidCase{{"-ax.mdb", "-a", "y.mdb"}, "y.mdb", "", ""}, ValidCase{{"-a", ""}, "", "", ""},
        ValidCase{{"-report.txt"}, "", "eport.txt", ""},
        // Absolute paths: a slash where a value is expected is that value.
        ValidCase{{"-a", "/data/trelvo.mdb", "-r", "/tmp/report.txt"}, "/data/trelvo.mdb", "/tmp/report.txt", ""},
        ValidCase{{"/a", "/data/x.mdb", "/k", "/odd"}, "/data/x.mdb", "", "\t/ODD"},
        ValidCase{{"-a", "my file.mdb"}, "my file.mdb", "", ""}));

struct InvalidCase {
    std::vector<std::string> parameters;
    std::string problem;  // the line before the usage box, after "Vexlor: "
};

// Borrows the printer of ValidCase, which shows the parameters alone, so the empty values passed
// here never appear.
void PrintTo(const InvalidCase& c, std::ostream* out) {
    PrintTo(ValidCase{c.parameters, "", "", ""}, out);
}

class InvalidCommandLine : public ::testing::TestWithParam<InvalidCase> {
protected:
    // The application whose name captions the boxes.
    CWinApp m_app{kApplicationName};
    // Each case gets a fixture of its own, so the boxes counted below come from that one command
    // line.
    RecordingFrontEnd m_frontEnd;
};

TEST_P(InvalidCommandLine, NamesTheProblemThenShowsTheUsageOnceAndEndsWithOne) {
    std::ostringstream out;
    std::ostringstream err;
    try {
        CScanCommandLineInfo info(m_frontEnd, out, err);
        DispatchCommandLine(GetParam().parameters, info);
        // FAIL returns from the test, so the checks after the catch run only when ProgramEnd was
        // thrown.
        FAIL() << "the command line was accepted";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.ExitCode(), 1);
    }
    // The whole error text is compared: one line for the first problem and nothing after it.
    EXPECT_EQ(err.str(), "Vexlor: " + GetParam().problem + "\n");
    EXPECT_EQ(out.str(), "");
    // Exactly one box, and ASSERT because the lines below index into the list.
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text, kUsageText);
    EXPECT_EQ(m_frontEnd.boxes[0].caption, "Vexlor");
    EXPECT_EQ(m_frontEnd.boxes[0].style, unsigned{MB_ICONINFORMATION | MB_OK});
}

// After an option that needs a value, a parameter beginning with a dash is taken for an option,
// while one beginning with a slash is the value. Messages name short options with a dash, so /x is
// reported as '-x'. A joined value is refused when the option already has one, whichever way the
// first was given. --jobs accepts 1 to 8, and without a number it gives the same message as with
// 9.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, InvalidCommandLine,
    ::testing::Values(
        InvalidCase{{"x.mdb"}, "'x.mdb' is not an option; a database needs -a before it, a report -r"},
        InvalidCase{{"-a", "-r", "out.txt"}, "-a needs a value, but the option '-r' follows it"},
        InvalidCase{{"-a"}, "-a needs a value after it"}, InvalidCase{{"-r", "x", "-k"}, "-k needs a value after it"},
        InvalidCase{{"-x"}, "unknown option '-x'"}, InvalidCase{{"-"}, "a lone '-' or '/' is not an option"},
        InvalidCase{{"/"}, "a lone '-' or '/' is not an option"},
        InvalidCase{{"-ax.mdb", "-ay.mdb"}, "-a was given its value already; 'y.mdb' would be a second one"},
        InvalidCase{{"-a", "x.mdb", "-ay.mdb"}, "-a was given its value already; 'y.mdb' would be a second one"},
        InvalidCase{{"-rx", "-ry"}, "-r was given its value already; 'y' would be a second one"},
        InvalidCase{{"-k", ""}, "-k needs a keyword, but the parameter after it is empty"},
        InvalidCase{{"-a", "-"}, "-a needs a value, but the option '-' follows it"},
        InvalidCase{{"/x"}, "unknown option '-x'"}, InvalidCase{{"--"}, "unknown option '--'"},
        InvalidCase{{"--helpme"}, "unknown option '--helpme'"},
        InvalidCase{{"--json="}, "'--json=' needs a file name after '=' ('-' for standard output)"},
        InvalidCase{{"--sarif="}, "'--sarif=' needs a file name after '=' ('-' for standard output)"},
        InvalidCase{{"--quiet=yes"}, "the option '--quiet' takes no value"},
        InvalidCase{{"--help=x"}, "the option '--help' takes no value"},
        InvalidCase{{"--jsonfile"}, "unknown option '--jsonfile'"},
        InvalidCase{{"-r", "--json"}, "-r needs a value, but the option '--json' follows it"},
        InvalidCase{{"--json=-", "--sarif=-"}, "--json=- and --sarif=- would both write to standard output"},
        InvalidCase{{"--batch"}, "--batch needs the databases after the options"},
        InvalidCase{{"--batch", "-a", "x.mdb", "y.mdb"}, "--batch takes its databases as parameters, not with -a"},
        InvalidCase{{"--batch", "--json=x.json", "y.mdb"},
                    "with --batch, --json and --sarif take no file: each goes beside its report"},
        InvalidCase{{"--jobs=2", "-a", "x.mdb"}, "--jobs is an option of --batch"},
        InvalidCase{{"--batch", "--jobs=9", "x.mdb"}, "'--jobs=9' needs a number of runs from 1 to 8 after '='"},
        InvalidCase{{"--batch", "--jobs", "x.mdb"}, "'--jobs' needs a number of runs from 1 to 8 after '='"},
        // A long option where a value is expected is still the missing value.
        InvalidCase{{"-a", "--help"}, "-a needs a value, but the option '--help' follows it"}));

// Parameters that end in printed text, and the whole of that text.
struct PrintingCase {
    std::vector<std::string> parameters;
    std::string expected;
};

class PrintingOption : public ::testing::TestWithParam<PrintingCase> {};

TEST_P(PrintingOption, PrintsToTheOutputAndEndsWithZero) {
    RecordingFrontEnd frontEnd;
    std::ostringstream out;
    std::ostringstream err;
    try {
        CScanCommandLineInfo info(frontEnd, out, err);
        DispatchCommandLine(GetParam().parameters, info);
        FAIL() << "the command line went on to the run";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.ExitCode(), 0);
    }
    // Equality with the full text also rules out a second printing or an error mixed into the
    // output.
    EXPECT_EQ(out.str(), GetParam().expected);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(frontEnd.boxes.empty());
}

// In the second case --help ends the program before -x is reached; had the line been read to its
// end, the unknown option would have given exit code 1 and a box.
INSTANTIATE_TEST_SUITE_P(CommandLine, PrintingOption,
                         ::testing::Values(PrintingCase{{"--help"}, HelpText()},
                                           PrintingCase{{"-a", "x.mdb", "--help", "-x"}, HelpText()},
                                           PrintingCase{{"--version"}, VersionText()}));

TEST(HelpText, HoldsTheUsageTextAndEveryOption) {
    const std::string help = HelpText();
    // The usage text for the box breaks its lines with CR LF; the help text must hold no CR.
    EXPECT_EQ(help.find('\r'), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a test for the opening words.
    EXPECT_EQ(help.rfind("The Vexlor utility program locates", 0), 0u);
    for (const char* option : {"-a FILE", "-r FILE", "-k KEYWORD", "--json[=FILE]", "--sarif[=FILE]", "--quiet",
                               "--no-viewer", "--fail-on-findings", "--batch", "--jobs=N", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(LongOptions, AskForTheMachineReportsAndTheConventions) {
    RecordingFrontEnd frontEnd;
    const CScanCommandLineInfo bare = Parse({"--json", "--sarif"}, frontEnd);
    // An empty string means that the report was asked for without a file name. It differs from an
    // empty optional, which means not asked for and is checked at the end of this test.
    EXPECT_EQ(bare.m_strJsonPath, std::optional<std::string>(""));
    EXPECT_EQ(bare.m_strSarifPath, std::optional<std::string>(""));
    EXPECT_FALSE(bare.m_bQuiet || bare.m_bNoViewer || bare.m_bFailOnFindings);

    // Only the first '=' divides option and value, so --json=a=b.json names the file a=b.json. The
    // '-' for standard output is stored as it stands.
    const CScanCommandLineInfo named = Parse(
        {"--json=a=b.json", "-a", "x.mdb", "--sarif=-", "--quiet", "--no-viewer", "--fail-on-findings"}, frontEnd);
    EXPECT_EQ(named.m_strJsonPath, std::optional<std::string>("a=b.json"));
    EXPECT_EQ(named.m_strSarifPath, std::optional<std::string>("-"));
    EXPECT_EQ(named.m_strDatabase, "x.mdb");
    EXPECT_TRUE(named.m_bQuiet && named.m_bNoViewer && named.m_bFailOnFindings);

    // Options may stand between the databases. -r still takes the parameter after it, so "out"
    // does not become a database.
    const CScanCommandLineInfo batch = Parse({"--batch", "-r", "out", "/data/a.mdb", "--jobs=3", "b.mdb"}, frontEnd);
    EXPECT_TRUE(batch.m_bBatch);
    EXPECT_EQ(batch.m_batchDatabases, (std::vector<std::string>{"/data/a.mdb", "b.mdb"}))
        << "a slash begins a database, not an option, in a batch";
    EXPECT_EQ(batch.m_nJobs, std::optional<int>(3));
    EXPECT_EQ(batch.m_strReport, "out");

    const CScanCommandLineInfo none = Parse({"-a", "x.mdb"}, frontEnd);
    EXPECT_FALSE(none.m_strJsonPath || none.m_strSarifPath);
    EXPECT_TRUE(frontEnd.boxes.empty());
}

// Only the leading digit of the program's and of libmdb's version is fixed; for the driver manager
// and the toolkit the label alone is checked, and what follows it is left open.
TEST(VersionText, NamesTheProgramAndItsLibraries) {
    const std::string version = VersionText();
    EXPECT_EQ(version.rfind("Vexlor 0.", 0), 0u) << version;
    EXPECT_NE(version.find("mdbtools (libmdb) 1."), std::string::npos) << version;
    EXPECT_NE(version.find("ODBC driver manager: "), std::string::npos) << version;
    EXPECT_NE(version.find("desktop toolkit: "), std::string::npos) << version;
}

// The tests of refused lines compare the box with kUsageText itself and would pass with any
// wording; this one fixes the words and the CR LF line ends. EXPECT_STREQ compares the characters,
// not the pointers.
TEST(UsageText, IsTheProgramsOwnText) {
    EXPECT_STREQ(kUsageText,
                 "The Vexlor utility program locates potential troublesome statements in your Trelvo scripts and "
                 "lists them in a report file.\r\n\r\nSyntax:\r\n  Vexlor  -a {MDB-file}  -r {report-file}  "
                 "[-k {keyword}]\r\nwhere:\r\n  {MDB-file} is the Trelvo database.\r\n  {report-file} is the output "
                 "file for the list.\r\n  {keyword} is a specific Kelo script statement for which to search.");
}

}  // namespace
