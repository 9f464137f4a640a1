#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scan_command_line_info.h"
#include "platform/framework/application.h"
#include "platform/framework/message_box.h"
#include "support/recording_front_end.h"

namespace {

struct ValidCase {
    std::vector<std::string> parameters;
    std::string database;
    std::string report;
    std::string keywords;
};

// Test names and failure messages show the parameters, not the struct's bytes (pointers among them).
void PrintTo(const ValidCase& c, std::ostream* out) {
    *out << "[";
    for (const std::string& parameter : c.parameters) {
        *out << (&parameter == c.parameters.data() ? "" : " ") << parameter;
    }
    *out << "]";
}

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
    EXPECT_EQ(info.m_nPending, CScanCommandLineInfo::None);
}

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

class InvalidCommandLine : public ::testing::TestWithParam<std::vector<std::string>> {
protected:
    RecordingFrontEnd m_frontEnd;
};

TEST_P(InvalidCommandLine, ShowsTheUsageOnceAndEndsWithOne) {
    try {
        Parse(GetParam(), m_frontEnd);
        FAIL() << "the command line was accepted";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.ExitCode(), 1);
    }
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text, kUsageText);
    EXPECT_EQ(m_frontEnd.boxes[0].caption, "Vexlor");
    EXPECT_EQ(m_frontEnd.boxes[0].style, unsigned{MB_ICONINFORMATION | MB_OK});
}

INSTANTIATE_TEST_SUITE_P(CommandLine, InvalidCommandLine,
                         ::testing::Values(std::vector<std::string>{"x.mdb"},
                                           std::vector<std::string>{"-a", "-r", "out.txt"},
                                           std::vector<std::string>{"-a"}, std::vector<std::string>{"-r", "x", "-k"},
                                           std::vector<std::string>{"-x"}, std::vector<std::string>{"-"},
                                           std::vector<std::string>{"/"},
                                           std::vector<std::string>{"-ax.mdb", "-ay.mdb"},
                                           std::vector<std::string>{"-a", "x.mdb", "-ay.mdb"},
                                           std::vector<std::string>{"-rx", "-ry"}, std::vector<std::string>{"-k", ""},
                                           std::vector<std::string>{"-a", "-"}, std::vector<std::string>{"/x"}));

TEST(UsageText, IsTheProgramsOwnText) {
    EXPECT_STREQ(kUsageText,
                 "The Vexlor utility program locates potential troublesome statements in your Trelvo scripts and "
                 "lists them in a report file.\r\n\r\nSyntax:\r\n  Vexlor  -a {MDB-file}  -r {report-file}  "
                 "[-k {keyword}]\r\nwhere:\r\n  {MDB-file} is the Trelvo database.\r\n  {report-file} is the output "
                 "file for the list.\r\n  {keyword} is a specific Kelo script statement for which to search.");
}

}  // namespace
