// The manifest format of mkmdb and the command-line tool itself.
#include "tools/mkmdb/manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "command_runner.h"
#include "expected_output.h"
#include "line_comparison.h"
#include "support/temporary_directory.h"
#include "tools/mkmdb/manifest_tokens.h"

namespace vexlor::mkmdb {
namespace {

using Kind = ManifestToken::Kind;

// Binary mode keeps line ends as given. The temporary stream is closed at the end of the
// statement, so the content is on disk when the function returns.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Parses a manifest held in memory. Since a stream has no location of its own, base is the
// directory from which its include lines and @file values are resolved.
Database Parse(const std::string& manifest, const std::filesystem::path& base = ".") {
    std::istringstream in(manifest);
    return ParseManifest(in, base);
}

TEST(ManifestTokensTest, SplitsWordsQuotedTextsAndFiles) {
    // Two levels of escapes meet here: C++ turns \\t into the two characters \t, which the
    // tokenizer then has to turn into a tab. In the same way \\x80 reaches it as four characters
    // and must come out as one byte. The comment at the end adds no token, so six remain.
    const auto tokens = TokenizeManifestLine("row  12 null \"a b\\t\\\"c\\\\\\x80\" @dir/f.txt @\"my file\" # rest");
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[0].text, "row");
    EXPECT_EQ(tokens[1].text, "12");
    EXPECT_EQ(tokens[2].kind, Kind::Word);
    EXPECT_EQ(tokens[3].kind, Kind::Quoted);
    EXPECT_EQ(tokens[3].text, "a b\t\"c\\\x80");
    EXPECT_EQ(tokens[4].kind, Kind::File);
    EXPECT_EQ(tokens[4].text, "dir/f.txt");
    EXPECT_EQ(tokens[5].text, "my file");
}

// A # starts a comment only outside quotes. The last check separates an empty quoted text, which
// is still a token, from no token at all.
TEST(ManifestTokensTest, KeepsHashesInsideQuotesAndSkipsCommentLines) {
    EXPECT_EQ(TokenizeManifestLine("row \"#1\"").at(1).text, "#1");
    EXPECT_TRUE(TokenizeManifestLine("   # only a comment").empty());
    EXPECT_TRUE(TokenizeManifestLine("").empty());
    EXPECT_EQ(TokenizeManifestLine("row \"\"").at(1).text, "");
}

// Besides one line of each kind, this covers the tolerated variations: type names and null in
// either case, a carriage return before the line feed, and a quoted table name containing a blank.
// The second row holds the smallest Long and the largest Integer.
TEST(ManifestTest, ReadsTablesColumnsRowsAndLinks) {
    const Database database = Parse(
        "# a comment\n"
        "format jet3\n"
        "compress off\n"
        "table ZV_SCRIPT\n"
        "column ZV_NAME text 64\n"
        "column CURRENT_VERSION LONG\n"
        "column N integer\n"
        "column SOURCE memo\n"
        "row \"Login\" 3 -7 null\r\n"
        "row NULL -2147483648 32767 \"x\\r\\ny\"\n"
        "table \"Other Table\"\n"
        "column A text\n"
        "link-access Archive \"Z:\\\\data\\\\a.mdb\" ZV_SCRIPT\n"
        "link-odbc Remote \"ODBC;DSN=Trelvo\" dbo.ZV_SCRIPT\n");
    Database expected;
    expected.version = JetVersion::Jet3;
    expected.compressText = false;
    // The Login row ends in std::monostate, the Null of a Value, and the smallest Long is written
    // as -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
    // Columns given without a length are compared with the default of the column type.
    expected.tables = {{"ZV_SCRIPT",
                        {{"ZV_NAME", ColumnType::Text, 64},
                         {"CURRENT_VERSION", ColumnType::Long},
                         {"N", ColumnType::Integer},
                         {"SOURCE", ColumnType::Memo}},
                        {{"Login", 3, -7, std::monostate{}}, {std::monostate{}, -2147483647 - 1, 32767, "x\r\ny"}}},
                       {"Other Table", {{"A", ColumnType::Text}}, {}}};
    expected.accessLinks = {{"Archive", "Z:\\data\\a.mdb", "ZV_SCRIPT"}};
    expected.odbcLinks = {{"Remote", "ODBC;DSN=Trelvo", "dbo.ZV_SCRIPT"}};
    EXPECT_EQ(database, expected);
}

TEST(ManifestTest, TakesFileValuesByteForByteRelativeToTheManifest) {
    const test_support::TemporaryDirectory folder;
    std::filesystem::create_directory(folder.Path() / "scripts");
    // Everything a text-mode or line-wise reader would alter is in here: mixed line ends, a tab,
    // trailing blanks, quotes, bytes that are not valid UTF-8, and no line end at the end.
    const std::string source = "Attach \"~IEXPLORE.EXE~Main\"\r\n\tv = 1  \n\r\xe9\x80";
    WriteFile(folder.FilePath("scripts/a.kelo"), source);
    const Database database = Parse("table T\ncolumn M memo\nrow @scripts/a.kelo\n", folder.Path());
    EXPECT_EQ(database.tables.at(0).rows.at(0).at(0), Value{source});
}

// Paths in an included manifest start from its own directory: @alias.txt is found in parts,
// although the outer manifest lies one level above. An error must likewise carry the name and line
// of the included file.
TEST(ManifestTest, IncludesManifestsRelativeToTheIncludingOne) {
    const test_support::TemporaryDirectory folder;
    std::filesystem::create_directory(folder.Path() / "parts");
    WriteFile(folder.FilePath("parts/aliases.manifest"),
              "table ZV_MAP_ATTACH_ALIAS\ncolumn ATTACH_NAME text\nrow @alias.txt\n");
    WriteFile(folder.FilePath("parts/alias.txt"), "Browser");
    WriteFile(folder.FilePath("parts/broken.manifest"), "table T\nrow 1\n");
    const Database database = Parse("include parts/aliases.manifest\ntable T\ncolumn A long\n", folder.Path());
    ASSERT_EQ(database.tables.size(), 2u);
    EXPECT_EQ(database.tables[0].rows, (std::vector<std::vector<Value>>{{"Browser"}}));
    // The exception is caught by hand because its text is checked too. ADD_FAILURE is reached only
    // if nothing was thrown.
    try {
        Parse("\ninclude parts/broken.manifest\n", folder.Path());
        ADD_FAILURE() << "no error";
    } catch (const ManifestError& error) {
        EXPECT_NE(std::string(error.what()).find("broken.manifest, line 2: row takes 0 arguments"), std::string::npos)
            << error.what();
    }
}

// The file includes itself, so parsing can only end if the parser notices the nesting and throws.
TEST(ManifestTest, RefusesEndlessIncludes) {
    const test_support::TemporaryDirectory folder;
    WriteFile(folder.FilePath("self.manifest"), "include self.manifest\n");
    EXPECT_THROW(Parse("include self.manifest\n", folder.Path()), ManifestError);
}

// A manifest and the part of the error text it must produce.
struct BadManifest {
    const char* manifest;
    const char* message;
};

TEST(ManifestTest, NamesTheLineOfAnError) {
    const std::vector<BadManifest> cases{
        {"frobnicate x\n", "line 1: unknown directive 'frobnicate'"},
        {"format jet5\n", "line 1: the format is jet3 or jet4"},
        {"\n\ncolumn A text\n", "line 3: column and row lines belong after a table line"},
        {"table T\ncolumn A text\nrow 1 2\n", "line 3: row takes 1 arguments"},
        {"table T\ncolumn A long\nrow 12x\n", "line 3: '12x' is not a number"},
        {"table T\ncolumn A text\nrow \"open\n", "line 3: a quoted text is not closed"},
        {"table T\ncolumn A text\nrow \"a\"\ncolumn B text\n", "line 4: all columns of a table come before its rows"},
        {"table T\ncolumn A long 4\n", "line 2: only a text column takes a length"},
        {"table T\ncolumn A float\n", "line 2: a column type is text, memo, long or integer"},
        {"table T\ncolumn A memo\nrow @missing.txt\n", "line 3: cannot read"},
        {"table T\ncolumn A text\nrow \"a\"\"b\"\n", "line 3: tokens must be separated by blanks"},
        {"table T\ncolumn A text\nrow \"\\q\"\n", "line 3: unknown escape \\q"},
    };
    for (const BadManifest& bad : cases) {
        try {
            Parse(bad.manifest);
            // ADD_FAILURE does not leave the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << bad.manifest;
        } catch (const ManifestError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
        }
    }
}

// The tests below start the built executable itself, so mkmdb has to be built before they run.
const std::string kMkmdb = std::string(VEXLOR_BUILD_DIR) + "/tools/mkmdb/mkmdb";

TEST(MkmdbToolTest, WritesTheDatabaseOfAManifest) {
    const test_support::TemporaryDirectory folder;
    WriteFile(folder.FilePath("source.kelo"), "' login\r\nAttach \"Browser\"\r\n");
    WriteFile(folder.FilePath("db.manifest"),
              "table ZV_SCRIPT_SOURCE\ncolumn ZV_NAME text\ncolumn ZV_VERSION long\ncolumn SOURCE_CODE memo\n"
              "row \"Login\" 2 @source.kelo\n");
    const std::string output = folder.FilePath("out.mdb");
    const auto run = writer_test::RunCommand(writer_test::ShellQuoted(kMkmdb) + " " +
                                             writer_test::ShellQuoted(folder.FilePath("db.manifest")) + " " +
                                             writer_test::ShellQuoted(output));
    // ASSERT stops here on failure, since exporting from a database that was not written would
    // only add a misleading second error.
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto exported = writer_test::RunCommand("MDBICONV=WINDOWS-1252 mdb-export -H -Q " +
                                                  writer_test::ShellQuoted(output) + " ZV_SCRIPT_SOURCE");
    // -H drops the header line and -Q the quotes around texts. The \r\n at the end belongs to the
    // memo; the last \n is the row end added by mdb-export.
    EXPECT_EQ(exported.output, "Login,2,' login\r\nAttach \"Browser\"\r\n\n");
}

// The exit codes tell the two kinds of failure apart: 1 for a manifest that cannot be used, 2 for
// a wrong call. Both messages go to the error stream.
TEST(MkmdbToolTest, ReportsErrorsAndUsage) {
    const test_support::TemporaryDirectory folder;
    WriteFile(folder.FilePath("bad.manifest"), "table T\nrow 1\n");
    const auto bad = writer_test::RunCommand(writer_test::ShellQuoted(kMkmdb) + " " +
                                             writer_test::ShellQuoted(folder.FilePath("bad.manifest")) + " " +
                                             writer_test::ShellQuoted(folder.FilePath("out.mdb")));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.errors.find("mkmdb: "), std::string::npos);
    EXPECT_NE(bad.errors.find("line 2: row takes 0 arguments"), std::string::npos) << bad.errors;

    const auto usage = writer_test::RunCommand(writer_test::ShellQuoted(kMkmdb));
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.errors.find("usage: mkmdb MANIFEST OUTPUT.mdb"), std::string::npos);
}

}  // namespace
}  // namespace vexlor::mkmdb
