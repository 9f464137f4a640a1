// Files written by Access itself (the shared folder's samples): tables, column types, deleted columns,
// compressed Unicode text. Skipped when the folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "support/engine_test_support.h"
#include "support/missing_part.h"

using namespace vexlor::dao;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class RealFiles : public dao_test::EngineTest {
protected:
    void SetUp() override {
        VEXLOR_REQUIRE_PART(std::filesystem::is_directory(Folder()), "no real database files at " << Folder());
    }

    static std::filesystem::path Folder() { return std::filesystem::path(VEXLOR_SHARED_DIR) / "realdb"; }

    // Opens the file anew for each call and returns the values as strings, which outlive the
    // database. The sql may be a SELECT or a bare table name such as Table2, and the workspace can
    // set the code page.
    static Rows Read(const std::string& file, const std::string& sql, const std::vector<std::string>& fields,
                     const CDaoWorkspace& workspace = CDaoWorkspace()) {
        CDaoDatabase database(workspace);
        database.Open((Folder() / file).string(), false, false, "");
        return dao_test::ReadRows(database, sql, fields);
    }
};

TEST_F(RealFiles, ReadsTablesWithDeletedColumns) {
    const Rows expected{{"0", "2", "foo", "foo2"}, {"3", "5", "bar", "bar2"}};
    for (const char* file : {"delColTestV1997.mdb", "delColTestV2000.mdb"}) {
        EXPECT_EQ(Read(file, "SELECT * FROM Table1", {"id", "id2", "data", "data2"}), expected) << file;
    }
}

TEST_F(RealFiles, ReadsEveryColumnTypeOfAJet3File) {
    // Sorting by E, 333333333 before 0, fixes the order of the rows. The strings also pin down the
    // formatting: G carries a time of midnight, and H keeps four decimals even for zero.
    EXPECT_EQ(Read("testV1997.mdb", "SELECT * FROM [Table1] ORDER BY [E] DESC",
                   {"A", "B", "C", "D", "E", "F", "G", "H", "I"}),
              (Rows{{"abcdefg", "hijklmnop", "2", "222", "333333333", "444.555", "1974-09-21 00:00:00", "3.5000", "-1"},
                    {"a", "b", "0", "0", "0", "0", "1981-12-12 00:00:00", "0.0000", "0"}}));
    EXPECT_TRUE(Read("testV1997.mdb", "Table2", {"column1"}).empty());
    EXPECT_TRUE(Read("testV1997.mdb", "SELECT a, b FROM Table3", {"a", "b"}).empty());
    EXPECT_TRUE(Read("testV1997.mdb", "Table4", {"name", "data"}).empty());
}

TEST_F(RealFiles, ReadsTheCatalogAsATable) {
    const Rows tables = Read("testV1997.mdb", "SELECT Name FROM MSysObjects WHERE Type = 1 ORDER BY Name", {"Name"});
    Rows userTables;
    // rfind with position 0 matches at the start alone, so a name that merely contains MSys would
    // be kept.
    std::copy_if(tables.begin(), tables.end(), std::back_inserter(userTables),
                 [](const auto& row) { return row[0].rfind("MSys", 0) != 0; });
    EXPECT_EQ(userTables, (Rows{{"Table1"}, {"Table2"}, {"Table3"}, {"Table4"}}));
}

TEST_F(RealFiles, ReadsCompressedUnicodeTextIntoTheCodePage) {
    // Holds 127 + 32 + 96 = 255 characters: codes 1 to 0x7F, a question mark for each code from
    // 0x80 to 0x9F, then 0xA0 to 0xFF.
    std::string allCharacters;
    for (int c = 1; c < 0x80; ++c) {
        allCharacters += static_cast<char>(c);
    }
    allCharacters += std::string(32, '?');
    for (int c = 0xA0; c < 0x100; ++c) {
        allCharacters += static_cast<char>(c);
    }
    const std::vector<std::string> fields{"ID", "Unicode"};
    EXPECT_EQ(Read("testUnicodeCompV2003.mdb", "SELECT * FROM [Table] ORDER BY ID", fields),
              (Rows{{"1", "only ascii chars"},
                    {"2", "\xE4\xE4kk\xF6si\xE4"},
                    {"3", "???"},
                    {"4",
                     "??? ??"
                     "?' ??? ???????"},
                    {"5", "????????"},
                    {"6",
                     "3L9\x1D"
                     "52\x02_AB(\xA5\x05!!V"},
                    {"7", "\xFCmlaut"},
                    {"8", allCharacters}}));
    EXPECT_EQ(Read("testUnicodeCompV2003.mdb", "SELECT Unicode FROM [Table] WHERE ID = 3", {"Unicode"},
                   dao_test::WorkspaceWithCodePage("WINDOWS-1251")),
              (Rows{{"\xCC\xE8\xF0"}}));
}

}  // namespace
