/*
 * Runs the real program and checks which database and report it uses when the command line leaves
 * them open, and in which encoding it writes. The defaults lie on the drive C of the Wine prefix,
 * the settings file replaces them, and the command line replaces the settings. Every run gets its
 * environment through Isolated and With, so that settings of the user running the tests do not
 * decide the outcome. The databases come from one builder whose texts hold characters outside
 * ASCII, which the comparison of the encodings depends on.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/report_file.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace {

using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;
using Environment = std::map<std::string, std::string>;

// Both paths must stay relative: joined to a prefix with '/', an absolute path would replace the
// prefix instead of extending it.
const std::filesystem::path kDatabaseUnderDriveC = "drive_c/Program Files/Morvane/Trelvo/Data/Trelvo.mdb";
const std::filesystem::path kReportUnderDriveC = "drive_c/Vexlor.txt";

TrelvoDatabaseBuilder OneFindingWithAccents() {
    TrelvoDatabaseBuilder builder;
    builder.WithScriptTables().WithAliasTable().WithSystemTable();
    // The strings hold WINDOWS-1252 bytes, such as 0x9C for the ligature oe and 0x80 for the euro
    // sign. The final e of "Stra\xDF\x65" is written as an escape because a plain e is itself a
    // hex digit and would be read as part of \xDF.
    builder.AddScriptWithSource("Caf\xE9 \x9C", "Attach \"~IE4.EXE~Fen\xEAtre \x80\"\nListBox(\"Stra\xDF\x65\")\n");
    return builder;
}

// Binary mode and the whole buffer at once keep CR LF and every other byte as stored. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The text converted by iconv; empty when it is not valid in the code page it claims.
std::string Converted(const std::string& text, const char* from, const char* to) {
    // iconv_open takes the target first and the source second, the reverse of this function's
    // parameters.
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv knows no " << from;
        return {};
    }
    std::string input = text;
    // Four output bytes for each input byte leave room for the growth: one code page byte can
    // become three in UTF-8, as the euro sign does.
    std::string output(text.size() * 4 + 16, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    // iconv moves both pointers and counts both remainders down. An invalid or incomplete sequence
    // returns -1, so success needs another result and no input left over; the output's length is
    // then its size less what remains.
    const bool ok = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
    iconv_close(converter);
    return ok ? output.substr(0, output.size() - outLeft) : std::string();
}

std::vector<std::string> StoredLines(const std::string& stored) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only the pair CR LF ends a line; a lone LF stays inside its line and shows up in the
    // comparison. For "a\r\nb\r\n" the ends are found at 1 and 4, and start finishes at 6, the
    // size of the text. Text after the last pair leaves start short of the size and fails the
    // check below.
    for (auto end = stored.find("\r\n"); end != std::string::npos; end = stored.find("\r\n", start)) {
        lines.push_back(stored.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, stored.size()) << "the report ends without CR LF";
    return lines;
}

class InstalledDefaultsTest : public ::testing::Test {
protected:
    // No settings of the user's own; the Wine prefix and the home folder are the test's.
    Environment Isolated(Environment values) const {
        // emplace leaves a key alone that is already there, so the caller's own values win and
        // these only fill the gaps.
        values.emplace("XDG_CONFIG_HOME", m_dir.FilePath("config"));
        values.emplace("VEXLOR_DATABASE", "");
        values.emplace("VEXLOR_REPORT", "");
        values.emplace("VEXLOR_REPORT_ENCODING", "");
        values.emplace("VEXLOR_CODE_PAGE", "");
        return values;
    }
    static VexlorOptions With(Environment environment) {
        VexlorOptions options;
        options.environment = std::move(environment);
        return options;
    }
    // Each test has its own fixture and with it its own folder.
    TemporaryDirectory m_dir;
};

TEST_F(InstalledDefaultsTest, WithoutOptionsTheFilesAreOnTheWineDrive) {
    struct Case {
        const char* name;
        std::filesystem::path prefix;
        Environment environment;
    };
    const std::filesystem::path home = m_dir.Path() / "home";
    const std::filesystem::path prefix = m_dir.Path() / "prefix";
    // An empty WINEPREFIX counts as not set and leads to .wine in the home folder. In the second
    // case both variables are set and WINEPREFIX must win; the database of the first case still
    // lies in the home folder, so a program that ignored the variable would write its report there
    // and be found out.
    const std::vector<Case> cases = {
        {"the default prefix in the home folder", home / ".wine", {{"HOME", home.string()}, {"WINEPREFIX", ""}}},
        {"WINEPREFIX", prefix, {{"HOME", home.string()}, {"WINEPREFIX", prefix.string()}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::filesystem::path database = testCase.prefix / kDatabaseUnderDriveC;
        std::filesystem::create_directories(database.parent_path());
        OneFindingWithAccents().WriteTo(database);
        const VexlorRun run = RunVexlor({}, With(Isolated(testCase.environment)));
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        const std::filesystem::path report = testCase.prefix / kReportUnderDriveC;
        EXPECT_TRUE(ReadReportWithoutDate(report).starts_with(
            "Trelvo Database Scanner\nDatabase: " + database.string() + "\n"));
        EXPECT_NE(run.standardError.find("Please read the report in file " + report.string()), std::string::npos)
            << run.standardError;
    }
}

TEST_F(InstalledDefaultsTest, AMissingDefaultDatabaseIsNamedWhereItWasLookedFor) {
    // The prefix is never created. The message must name the full path that was tried, and no
    // report may be left behind.
    const std::filesystem::path prefix = m_dir.Path() / "empty-prefix";
    const VexlorRun run = RunVexlor({}, With(Isolated({{"WINEPREFIX", prefix.string()}})));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardError.find((prefix / kDatabaseUnderDriveC).string()), std::string::npos) << run.standardError;
    EXPECT_FALSE(std::filesystem::exists(prefix / kReportUnderDriveC));
}

TEST_F(InstalledDefaultsTest, SettingsReplaceTheDefaultsAndTheCommandLineReplacesSettings) {
    const std::string fromSetting = OneFindingWithAccents().WriteTo(m_dir.Path() / "setting.mdb");
    const std::string fromCommandLine = OneFindingWithAccents().WriteTo(m_dir.Path() / "command line.mdb");
    const std::string settingReport = m_dir.FilePath("setting report.txt");
    const std::string commandLineReport = m_dir.FilePath("command line report.txt");
    std::filesystem::create_directories(m_dir.Path() / "config/vexlor");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the program reads it.
    std::ofstream(m_dir.Path() / "config/vexlor/vexlor.conf")
        << "Database = " << fromSetting << "\nReport = " << settingReport << "\n";
    Environment environment = Isolated({{"WINEPREFIX", m_dir.FilePath("unused-prefix")}});
    // These two empty values are taken out again, which leaves the settings file to give both
    // paths.
    environment.erase("VEXLOR_DATABASE");
    environment.erase("VEXLOR_REPORT");

    ASSERT_EQ(RunVexlor({}, With(environment)).exitCode, 0);
    EXPECT_TRUE(ReadReportWithoutDate(settingReport).starts_with("Trelvo Database Scanner\nDatabase: " + fromSetting));

    // Removed so that its absence after the second run proves that the command line's report was
    // written instead of it, not beside it.
    std::filesystem::remove(settingReport);
    ASSERT_EQ(RunVexlor({"-a", fromCommandLine, "-r", commandLineReport}, With(environment)).exitCode, 0);
    EXPECT_TRUE(
        ReadReportWithoutDate(commandLineReport).starts_with("Trelvo Database Scanner\nDatabase: " + fromCommandLine));
    EXPECT_FALSE(std::filesystem::exists(settingReport));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "unused-prefix"));
}

// The UTF-8 report is the default report converted from the code page, line for line, with CR LF kept.
TEST_F(InstalledDefaultsTest, AUtf8ReportIsTheDefaultReportConverted) {
    const std::string database = OneFindingWithAccents().WriteTo(m_dir.Path() / "trelvo.mdb");
    for (const char* codePage : {"WINDOWS-1252", "ISO-8859-15"}) {
        SCOPED_TRACE(codePage);
        const std::string plain = m_dir.FilePath("plain.txt");
        const std::string utf8 = m_dir.FilePath("utf8.txt");
        // The same database is scanned twice with the same code page; the second run differs only
        // in the report encoding and file.
        ASSERT_EQ(RunVexlor({"-a", database, "-r", plain}, With(Isolated({{"VEXLOR_CODE_PAGE", codePage}}))).exitCode,
                  0);
        const VexlorRun run =
            RunVexlor({"-a", database, "-r", utf8},
                      With(Isolated({{"VEXLOR_CODE_PAGE", codePage}, {"VEXLOR_REPORT_ENCODING", "UTF-8"}})));
        ASSERT_EQ(run.exitCode, 0) << run.standardError;

        const std::string stored = ReadBytes(utf8);
        // Converting UTF-8 to UTF-8 gives the same bytes back only when the input is valid.
        EXPECT_EQ(Converted(stored, "UTF-8", "UTF-8"), stored) << "not valid UTF-8";
        const std::vector<std::string> utf8Lines = StoredLines(stored);
        const std::vector<std::string> plainLines = StoredLines(ReadBytes(plain));
        // ASSERT, because the loop indexes both lists by the length of one.
        ASSERT_EQ(utf8Lines.size(), plainLines.size());
        for (std::size_t i = 0; i < plainLines.size(); ++i) {
            // The date line is left out, as the two runs can fall on different times.
            if (!plainLines[i].starts_with("Date:     ")) {
                EXPECT_EQ(utf8Lines[i], Converted(plainLines[i], codePage, "UTF-8")) << "line " << i + 1;
            }
        }
        // The same UTF-8 bytes are expected under both code pages, although the ligature oe is
        // 0x9C in WINDOWS-1252 and 0xBD in ISO-8859-15. The code page setting thus changes the
        // plain report, not the characters read from the database.
        EXPECT_NE(stored.find("Script 'Caf\xC3\xA9 \xC5\x93'\r\n"), std::string::npos) << stored;
        EXPECT_NE(stored.find("Fen\xC3\xAAtre \xE2\x82\xAC"), std::string::npos) << stored;
        EXPECT_NE(stored.find("ListBox(\"Stra\xC3\x9F\x65\")"), std::string::npos) << stored;
    }
}

}  // namespace
