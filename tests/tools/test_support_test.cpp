// The shared fixtures: Trelvo databases from TrelvoDatabaseBuilder, temporary directories.
#include <gtest/gtest.h>

#include <fstream>

#include "command_runner.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"

namespace test_support {
namespace {

// Keeps the order of the tables, which the tests below compare as well.
std::vector<std::string> TableNames(const vexlor::mkmdb::Database& database) {
    std::vector<std::string> names;
    for (const vexlor::mkmdb::Table& table : database.tables) {
        names.push_back(table.name);
    }
    return names;
}

// Tables appear only when asked for, by name or by adding a row to them. Their order is the
// builder's own and not that of the calls: ODBCINFO comes after the script tables although it was
// requested first, and a table passed to AddTable comes last.
TEST(TrelvoDatabaseBuilderTest, HoldsOnlyTheTablesAskedFor) {
    EXPECT_TRUE(TrelvoDatabaseBuilder().Build().tables.empty());
    EXPECT_EQ(TableNames(TrelvoDatabaseBuilder().WithSystemTable().Build()), std::vector<std::string>{"ZV_DTLSYSTEM"});
    EXPECT_EQ(TableNames(TrelvoDatabaseBuilder().AddOdbcInfo("SCHEMA FILE", "x").AddScriptWithSource("A", "").Build()),
              (std::vector<std::string>{"ZV_SCRIPT", "ZV_SCRIPT_SOURCE", "ODBCINFO"}));
    EXPECT_EQ(TableNames(TrelvoDatabaseBuilder()
                             .AddTable({"EXTRA", {{"X", vexlor::mkmdb::ColumnType::Long}}, {}})
                             .AddAlias("Browser", "IEXPLORE.EXE")
                             .WithSystemTable()
                             .Build()),
              (std::vector<std::string>{"ZV_MAP_ATTACH_ALIAS", "ZV_DTLSYSTEM", "EXTRA"}));
}

// One call fills two tables: the script row names version 1 as current, and the source row carries
// the same name and version. If the two numbers differed, the current version would have no
// source.
TEST(TrelvoDatabaseBuilderTest, ScriptWithSourceIsItsOwnCurrentVersion) {
    const vexlor::mkmdb::Database database =
        TrelvoDatabaseBuilder().AddScriptWithSource("Login", "Attach \"x\"").Build();
    EXPECT_EQ(database.tables.at(0).rows, (std::vector<std::vector<vexlor::mkmdb::Value>>{{"Login", 1}}));
    EXPECT_EQ(database.tables.at(1).rows,
              (std::vector<std::vector<vexlor::mkmdb::Value>>{{"Login", 1, "Attach \"x\""}}));
}

TEST(TrelvoDatabaseBuilderTest, OdbcInfoDataMayBeAMemo) {
    // The column type is chosen before the first row is added; the row must then go into that
    // table and leave the type alone.
    const vexlor::mkmdb::Database database = TrelvoDatabaseBuilder()
                                                 .WithOdbcInfoTable(vexlor::mkmdb::ColumnType::Memo)
                                                 .AddOdbcInfo("ODBC CONNECTION", "DSN")
                                                 .Build();
    // Column 1 is the one that holds the data.
    EXPECT_EQ(database.tables.at(0).columns.at(1).type, vexlor::mkmdb::ColumnType::Memo);
}

// Checks the whole way from the builder to a Jet3 file that mdbtools can read, with one row in
// each of the tables it fills.
TEST(TrelvoDatabaseBuilderTest, WritesTablesTheEngineCanRead) {
    const TemporaryDirectory folder;
    const std::string path = TrelvoDatabaseBuilder(vexlor::mkmdb::JetVersion::Jet3)
                                 .AddScriptWithSource("Login", "v = ComboText(\"Country\")\r\n")
                                 .AddAlias("Browser", "IEXPLORE.EXE")
                                 .AddSystemRow(1, 7, 0, std::monostate{})
                                 .AddOdbcInfo("ODBC CONNECTION", "Trelvo")
                                 .WriteTo(folder.Path() / "trelvo.mdb");
    const auto schema = writer_test::RunCommand("mdb-schema " + writer_test::ShellQuoted(path));
    // The expected text repeats the tabs and the blank before each line end exactly as mdb-schema
    // prints them. It is searched within the output because the other tables are listed there too.
    EXPECT_NE(schema.output.find("CREATE TABLE [ZV_DTLSYSTEM]\n (\n\t[CS]\t\t\tLong Integer, \n"
                                 "\t[SCHEMA_VERSION]\t\t\tInteger, \n\t[DPU]\t\t\tLong Integer, \n"
                                 "\t[RTU]\t\t\tLong Integer\n);"),
              std::string::npos)
        << schema.output;
    const auto system = writer_test::RunCommand("mdb-export -H " + writer_test::ShellQuoted(path) + " ZV_DTLSYSTEM");
    // The last column is Null and prints as nothing after the final comma.
    EXPECT_EQ(system.output, "1,7,0,\n");
    const auto alias =
        writer_test::RunCommand("mdb-export -H " + writer_test::ShellQuoted(path) + " ZV_MAP_ATTACH_ALIAS");
    // Without -Q mdb-export puts texts in quotes, while the numbers above have none.
    EXPECT_EQ(alias.output, "\"Browser\",\"IEXPLORE.EXE\"\n");
}

TEST(TemporaryDirectoryTest, IsFreshAndGoesAwayWithItsContent) {
    // Declared outside the block so that the path outlives the directory objects and can be
    // checked after their destructors have run.
    std::filesystem::path kept;
    {
        // Both must exist at the same time; one after the other they could share a path without
        // breaking anything.
        const TemporaryDirectory first;
        const TemporaryDirectory second;
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_TRUE(std::filesystem::is_empty(first.Path()));
        std::filesystem::create_directory(first.Path() / "sub");
        // The path passes through sub, which therefore has to be created first. The directory now
        // holds a folder and a file, so removing it has to work recursively.
        std::ofstream(first.FilePath("sub/../file.txt")) << "x";
        kept = first.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace test_support
