// Databases written by mkmdb, read back by mdbtools' command-line tools and by the independent
// reader mdb-reader (installed from npm by the test fixture mdb_reader).
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "command_runner.h"
#include "expected_output.h"
#include "line_comparison.h"
#include "sample_databases.h"
#include "support/temporary_directory.h"

namespace writer_test {
namespace {

// One combination of format and text compression. The name also serves as map key, file name and
// test name, so it must be unique among the variants.
struct Variant {
    const char* name;
    vexlor::mkmdb::JetVersion version;
    bool compressText;
};

// Names the variant in test output instead of its bytes.
void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.name;
}

// What was written and where, so that a test can derive its expectations from the description.
struct WrittenDatabase {
    vexlor::mkmdb::Database description;
    std::string path;
};

// Each variant is written once per run; the readers only look at it.
const WrittenDatabase& Written(const Variant& variant) {
    // Static, so the directory and the files in it last until the program ends and are shared by
    // all tests of the run.
    static const test_support::TemporaryDirectory folder;
    static std::map<std::string, WrittenDatabase> written;
    auto found = written.find(variant.name);
    if (found == written.end()) {
        WrittenDatabase database{SampleDatabase(variant.version, variant.compressText),
                                 folder.FilePath(std::string(variant.name) + ".mdb")};
        vexlor::mkmdb::WriteDatabase(database.description, database.path);
        // Inserting into a std::map leaves existing elements where they are, so references
        // returned earlier stay valid when another variant is added.
        found = written.emplace(variant.name, std::move(database)).first;
    }
    return found->second;
}

// MDBICONV makes mdbtools print texts in Windows-1252, the encoding of the sample texts, so output
// and expectation can be compared byte by byte.
std::string MdbTool(const std::string& tool, const std::string& arguments) {
    return "MDBICONV=WINDOWS-1252 " + tool + " " + arguments;
}

class WrittenDatabaseTest : public testing::TestWithParam<Variant> {
protected:
    // Members are initialized in the order of declaration, so database_ has to stay ahead of
    // file_, which uses its path. The first test of a variant writes the file here; later ones
    // find it ready.
    const WrittenDatabase& database_ = Written(GetParam());
    const std::string file_ = ShellQuoted(database_.path);
};

TEST_P(WrittenDatabaseTest, MdbVerNamesTheFormat) {
    const CommandResult result = RunCommand(MdbTool("mdb-ver", file_));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, GetParam().version == vexlor::mkmdb::JetVersion::Jet3 ? "JET3\n" : "JET4\n");
}

// With -1 the tool prints one name per line. The comparison is exact, so a system table or a link
// showing up among the local tables would fail the test.
TEST_P(WrittenDatabaseTest, MdbTablesListsTheLocalTables) {
    const CommandResult result = RunCommand(MdbTool("mdb-tables", "-1 " + file_));
    std::vector<std::string> expected;
    for (const vexlor::mkmdb::Table& table : database_.description.tables) {
        expected.push_back(table.name);
    }
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(SameLines(SplitAt(result.output, '\n'), expected));
}

TEST_P(WrittenDatabaseTest, MdbSchemaDescribesEveryColumn) {
    for (const vexlor::mkmdb::Table& table : database_.description.tables) {
        SCOPED_TRACE(table.name);
        const CommandResult result = RunCommand(MdbTool("mdb-schema", "-T " + ShellQuoted(table.name) + " " + file_));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errors, "");
        // Searched rather than compared, since the tool prints other text around the table
        // definition.
        EXPECT_NE(result.output.find(ExpectedSchema(table)), std::string::npos) << result.output;
    }
}

// Fields end with byte 0x1F and rows with 0x1E, because commas, quotes and line ends all occur in
// the sample texts while these two bytes do not. printf creates them in the shell, and they must
// agree with kFieldSeparator and kRowSeparator, which the expectations use.
std::string ExportCommand(const std::string& file, const std::string& table) {
    return MdbTool("mdb-export",
                   "-H -Q -d \"$(printf '\\037')\" -R \"$(printf '\\036')\" " + file + " " + ShellQuoted(table));
}

TEST_P(WrittenDatabaseTest, MdbExportReturnsEveryValue) {
    for (const vexlor::mkmdb::Table& table : database_.description.tables) {
        SCOPED_TRACE(table.name);
        const CommandResult result = RunCommand(ExportCommand(file_, table.name));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errors, "");
        // Splitting at the row separator keeps line ends inside a Memo as part of the value.
        EXPECT_TRUE(SameLines(SplitAt(result.output, kRowSeparator), ExpectedExportRows(table)));
    }
}

// Catalog rows as mdb-export prints their Name, Type, Flags, Database, Connect and ForeignName.
std::vector<std::string> CatalogSummary(const std::string& exported) {
    constexpr std::size_t kColumns[] = {2, 3, 7, 8, 9, 10};
    std::vector<std::string> summary;
    for (const std::string& row : SplitAt(exported, kRowSeparator)) {
        // SplitAt starts no part after a separator at the very end, so an empty last field would
        // be lost; the extra separator preserves it.
        std::vector<std::string> fields = SplitAt(row + kFieldSeparator, kFieldSeparator);
        // A row with fewer fields is filled up with empty ones, so the indexes in kColumns, up to
        // 10, are always valid.
        fields.resize(17);
        std::string line;
        for (const std::size_t column : kColumns) {
            line += fields[column] + "|";
        }
        summary.push_back(line);
    }
    return summary;
}

TEST_P(WrittenDatabaseTest, CatalogHoldsTablesAndLinks) {
    const CommandResult result = RunCommand(ExportCommand(file_, "MSysObjects"));
    // The four system entries come first, followed by tables, Access links and ODBC links in the
    // order of the description. The second field is the object type: 3 for the containers, 1 for
    // tables, 6 for Access links and 4 for ODBC links. Empty fields still leave their bar, hence
    // the four at the end of a table's row.
    std::vector<std::string> expected{"Tables|3|-2147483648||||", "Databases|3|-2147483648||||",
                                      "Relationships|3|-2147483648||||", "MSysObjects|1|-2147483648||||"};
    for (const vexlor::mkmdb::Table& table : database_.description.tables) {
        expected.push_back(table.name + "|1|0||||");
    }
    // An Access link fills Database and leaves Connect empty; an ODBC link does the reverse.
    for (const vexlor::mkmdb::AccessLink& link : database_.description.accessLinks) {
        expected.push_back(link.name + "|6|0|" + link.databasePath + "||" + link.foreignName + "|");
    }
    for (const vexlor::mkmdb::OdbcLink& link : database_.description.odbcLinks) {
        expected.push_back(link.name + "|4|0||" + link.connect + "|" + link.foreignName + "|");
    }
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(SameLines(CatalogSummary(result.output), expected));
}

// A second reader, independent of mdbtools, guards against a mistake that writer and mdbtools
// might share. The table names go to the script and to ExpectedReaderDump in the same order, so
// the two dumps line up.
TEST_P(WrittenDatabaseTest, MdbReaderReturnsEveryValue) {
    std::string command = "node " + ShellQuoted(std::string(VEXLOR_BUILD_DIR) + "/node/dump_mdb.mjs") + " " + file_;
    std::vector<std::string> tables;
    for (const vexlor::mkmdb::Table& table : database_.description.tables) {
        tables.push_back(table.name);
        command += " " + ShellQuoted(table.name);
    }
    const CommandResult result = RunCommand(command);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(SameLines(SplitAt(result.output, '\n'), ExpectedReaderDump(database_.description, tables)));
}

// Compression is switched on only for Jet4, which is tested both ways. The lambda supplies the
// test name suffix, for which gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, WrittenDatabaseTest,
                         testing::Values(Variant{"Jet3", vexlor::mkmdb::JetVersion::Jet3, false},
                                         Variant{"Jet4Compressed", vexlor::mkmdb::JetVersion::Jet4, true},
                                         Variant{"Jet4Plain", vexlor::mkmdb::JetVersion::Jet4, false}),
                         [](const testing::TestParamInfo<Variant>& variant) {
                             return std::string(variant.param.name);
                         });

}  // namespace
}  // namespace writer_test
