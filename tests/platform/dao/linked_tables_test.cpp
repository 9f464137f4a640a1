// Tables linked to other Access files are followed to those files; links to data sources are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/engine_test_support.h"

using namespace vexlor::dao;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class LinkedTables : public dao_test::FormatTest {
protected:
    // The scripts' sources in a file of their own.
    std::string WriteSources(const std::string& name) {
        // The numbers 1 and 2 pair these sources with the scripts of WriteLinking; m_expected
        // holds the pairs that result.
        auto sources = Builder();
        sources.AddScriptSource(std::string("first"), 1, std::string("first source"))
            .AddScriptSource(std::string("second"), 2, std::string("second source"));
        return Write(sources, name);
    }

    // A database whose ZV_SCRIPT_SOURCE is a link to storedPath.
    std::string WriteLinking(const std::string& storedPath, const std::string& foreignName = "ZV_SCRIPT_SOURCE") {
        vexlor::mkmdb::Database database =
            Builder().AddScript(std::string("first"), 1).AddScript(std::string("second"), 2).Build();
        // The table the builder made is taken out, so the name ZV_SCRIPT_SOURCE can only mean the
        // link added below.
        database.tables.erase(
            std::remove_if(database.tables.begin(), database.tables.end(),
                           [](const vexlor::mkmdb::Table& table) { return table.name == "ZV_SCRIPT_SOURCE"; }),
            database.tables.end());
        database.accessLinks.push_back(vexlor::mkmdb::AccessLink{"ZV_SCRIPT_SOURCE", storedPath, foreignName});
        // The name is fixed, so a second call in the same test replaces the first file.
        return Write(database, "linking.mdb");
    }

    Rows Scripts(const std::string& path) {
        CDaoDatabase database;
        database.Open(path, false, false, "");
        return dao_test::ReadRows(database, dao_test::kScriptsQuery, {"ZV_NAME", "SOURCE_CODE"});
    }

    // Returns the error code of the query alone. Opening lies outside the lambda, so an error
    // there would escape and fail the test: a bad link must not keep the linking database from
    // opening.
    int OpenError(const std::string& path) {
        CDaoDatabase database;
        database.Open(path, false, false, "");
        return dao_test::ErrorCodeOf([&] { dao_test::ReadRows(database, dao_test::kScriptsQuery, {"ZV_NAME"}); });
    }

    const Rows m_expected{{"first", "first source"}, {"second", "second source"}};
};

TEST_P(LinkedTables, AnAbsolutePathIsFollowed) {
    EXPECT_EQ(Scripts(WriteLinking(WriteSources("sources.mdb"))), m_expected);
}

TEST_P(LinkedTables, AWindowsPathFindsTheFileNameInTheLinkingFolder) {
    WriteSources("trelvo_data.mdb");
    // The drive does not exist here and the case differs from the file written above. The link is
    // found only if the last part of the Windows path is looked up in the linking folder, ignoring
    // case.
    EXPECT_EQ(Scripts(WriteLinking("Z:\\data\\TRELVO_DATA.MDB")), m_expected);
}

TEST_P(LinkedTables, ARelativePathIsTakenFromTheLinkingFolder) {
    std::filesystem::create_directory(m_folder.Path() / "data");
    WriteSources("data/sources.mdb");
    // The stored backslash has to be taken as a folder separator, although it is an ordinary
    // character in file names on this platform.
    EXPECT_EQ(Scripts(WriteLinking("data\\sources.mdb")), m_expected);
}

TEST_P(LinkedTables, ALinkThatLeadsNowhereNamesItsPath) {
    CDaoDatabase database;
    database.Open(WriteLinking("Z:\\nowhere\\gone.mdb"), false, false, "");
    CDaoRecordset scripts(&database);
    // Opening the database succeeded above; the missing file is reported only when a recordset
    // needs the linked table.
    const CDaoException error =
        dao_test::ExceptionOf([&] { scripts.Open(dbOpenSnapshot, dao_test::kScriptsQuery, dbReadOnly); });
    ASSERT_TRUE(error.m_pErrorInfo);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3024);
    // The message gives the path as the link stores it, not a place where the lookup tried to find
    // the file.
    EXPECT_EQ(error.m_pErrorInfo->m_strDescription, "Could not find file 'Z:\\nowhere\\gone.mdb'.");
}

TEST_P(LinkedTables, ALinkToAMissingTableOrAnotherKindOfFileFails) {
    // Here the linked file is found and is a database, but lacks the table, which gives 3011
    // rather than the 3024 of a missing file.
    EXPECT_EQ(OpenError(WriteLinking(WriteSources("sources.mdb"), "NO_SUCH_TABLE")), 3011);
    const std::string notADatabase = m_folder.FilePath("notes.mdb");
    std::ofstream(notADatabase) << "notes";
    // A linked file that is no database gives the same code as opening such a file directly.
    EXPECT_EQ(OpenError(WriteLinking(notADatabase)), 3343);
}

TEST_P(LinkedTables, LinksToLinksAreFollowedButNotInACircle) {
    const std::string sources = WriteSources("sources.mdb");
    vexlor::mkmdb::Database middle = Builder().WithAliasTable().Build();
    middle.accessLinks.push_back(vexlor::mkmdb::AccessLink{"SOURCES", sources, "ZV_SCRIPT_SOURCE"});
    Write(middle, "middle.mdb");
    // The table is called SOURCES in the middle file and ZV_SCRIPT_SOURCE at the end, so each step
    // must use the foreign name of its own link.
    EXPECT_EQ(Scripts(WriteLinking(m_folder.FilePath("middle.mdb"), "SOURCES")), m_expected);

    vexlor::mkmdb::Database circle = Builder().WithAliasTable().Build();
    // The file links to itself under the same table name, the shortest possible circle. The query
    // must end with 3011 instead of following it forever.
    circle.accessLinks.push_back(vexlor::mkmdb::AccessLink{"LOOP", m_folder.FilePath("circle.mdb"), "LOOP"});
    CDaoDatabase database;
    database.Open(Write(circle, "circle.mdb"), false, false, "");
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { dao_test::ReadRows(database, "LOOP", {}); }), 3011);
}

// Every file the links lead to, at any depth and each once; for a link to no file, where it would be found.
TEST_P(LinkedTables, LinkedFilesAreEveryFileTheLinksLeadTo) {
    const std::string sources = WriteSources("sources.mdb");
    vexlor::mkmdb::Database middle = Builder().WithAliasTable().Build();
    middle.accessLinks.push_back(vexlor::mkmdb::AccessLink{"SOURCES", sources, "ZV_SCRIPT_SOURCE"});
    // This link leads back to the database that is opened. It must neither start an endless walk
    // nor put linking.mdb in the list.
    middle.accessLinks.push_back(vexlor::mkmdb::AccessLink{"BACK", m_folder.FilePath("linking.mdb"), "ZV_SCRIPT"});
    Write(middle, "middle.mdb");
    vexlor::mkmdb::Database linking = Builder().AddScript(std::string("first"), 1).Build();
    linking.accessLinks.push_back(vexlor::mkmdb::AccessLink{"SOURCES", "middle.mdb", "SOURCES"});
    // sources is also reached through middle.mdb, yet must be listed once.
    linking.accessLinks.push_back(vexlor::mkmdb::AccessLink{"AGAIN", sources, "ZV_SCRIPT_SOURCE"});
    linking.accessLinks.push_back(vexlor::mkmdb::AccessLink{"GONE", "Z:\\nowhere\\gone.mdb", "GONE"});
    CDaoDatabase database;
    database.Open(Write(linking, "linking.mdb"), false, false, "");
    // The link to gone.mdb accounts for two entries: the path it stores and the same file name in
    // the linking folder.
    const std::vector<std::string> expected{(m_folder.Path() / "middle.mdb").string(), sources, "Z:\\nowhere\\gone.mdb",
                                            m_folder.FilePath("gone.mdb")};
    std::vector<std::string> files = database.LinkedFiles();
    // Both lists are sorted because the order is not part of what is tested. A file listed twice
    // would still show as a difference.
    std::sort(files.begin(), files.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(files, sorted);

    CDaoDatabase plain;
    plain.Open(sources, false, false, "");
    // A database without links gives an empty list, so the opened file itself is not counted.
    EXPECT_TRUE(plain.LinkedFiles().empty());
}

TEST_P(LinkedTables, LinkedFilesGoAsDeepAsQueriesFollowLinksAndNoDeeper) {
    // trelvo.mdb -> c1 -> ... -> c10, each file's T a link to T of the next.
    constexpr int kChain = 10;
    // The last file, c10, links to a c11 that is never written. If the walk went too deep, extra
    // names would appear in the list.
    for (int i = 1; i <= kChain; ++i) {
        vexlor::mkmdb::Database file = Builder().WithAliasTable().Build();
        file.accessLinks.push_back(
            vexlor::mkmdb::AccessLink{"T", m_folder.FilePath("c" + std::to_string(i + 1) + ".mdb"), "T"});
        Write(file, "c" + std::to_string(i) + ".mdb");
    }
    vexlor::mkmdb::Database linking = Builder().WithAliasTable().Build();
    linking.accessLinks.push_back(vexlor::mkmdb::AccessLink{"T", m_folder.FilePath("c1.mdb"), "T"});
    CDaoDatabase database;
    database.Open(Write(linking, "linking.mdb"), false, false, "");

    // A query follows eight links, to c8, and refuses its link to c9: c9 is named, c10 is not.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { dao_test::ReadRows(database, "T", {}); }), 3011);
    std::vector<std::string> expected;
    // Nine names: the eight files whose links are followed, c1 to c8, and c9, to which the refused
    // link points.
    for (int i = 1; i <= 9; ++i) {
        expected.push_back(m_folder.FilePath("c" + std::to_string(i) + ".mdb"));
    }
    std::vector<std::string> files = database.LinkedFiles();
    std::sort(files.begin(), files.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
}

// A file reached both by a short way and by one to the depth limit has its links followed, as a query
// along the short way follows them, whichever way is met first.
TEST_P(LinkedTables, LinkedFilesFollowEachFileAlongItsShortestWay) {
    // The order of the links in the file could decide which way is walked first, so both orders
    // are tried. The second turn writes all files again under the same names.
    for (const bool shortWayFirst : {true, false}) {
        const std::string sources = WriteSources("sources.mdb");
        vexlor::mkmdb::Database shared = Builder().Build();
        shared.accessLinks.push_back(vexlor::mkmdb::AccessLink{"SOURCES", sources, "ZV_SCRIPT_SOURCE"});
        Write(shared, "shared.mdb");
        for (int i = 1; i <= 7; ++i) {  // long1 -> ... -> long7 -> shared: shared at depth 8, the limit
            vexlor::mkmdb::Database file = Builder().Build();
            const std::string next = i == 7 ? "shared.mdb" : "long" + std::to_string(i + 1) + ".mdb";
            file.accessLinks.push_back(vexlor::mkmdb::AccessLink{"SOURCES", m_folder.FilePath(next), "SOURCES"});
            Write(file, "long" + std::to_string(i) + ".mdb");
        }
        vexlor::mkmdb::Database between = Builder().Build();
        // The short way reaches shared.mdb at depth 2 (between, shared) and sources at depth 3,
        // well within the limit.
        between.accessLinks.push_back(vexlor::mkmdb::AccessLink{"SOURCES", m_folder.FilePath("shared.mdb"), "SOURCES"});
        Write(between, "between.mdb");
        const vexlor::mkmdb::AccessLink shortWay{"ZV_SCRIPT_SOURCE", m_folder.FilePath("between.mdb"), "SOURCES"};
        const vexlor::mkmdb::AccessLink longWay{"LONG", m_folder.FilePath("long1.mdb"), "SOURCES"};
        vexlor::mkmdb::Database linking = Builder().AddScript(std::string("first"), 1).Build();
        // The local ZV_SCRIPT_SOURCE is removed so that the query below has to take the short way
        // through the link.
        linking.tables.erase(
            std::remove_if(linking.tables.begin(), linking.tables.end(),
                           [](const vexlor::mkmdb::Table& table) { return table.name == "ZV_SCRIPT_SOURCE"; }),
            linking.tables.end());
        linking.accessLinks = shortWayFirst ? std::vector{shortWay, longWay} : std::vector{longWay, shortWay};
        CDaoDatabase database;
        database.Open(Write(linking, "linking.mdb"), false, false, "");

        EXPECT_EQ(dao_test::ReadRows(database, dao_test::kScriptsQuery, {"SOURCE_CODE"}), Rows{{"first source"}});
        const std::vector<std::string> files = database.LinkedFiles();
        // If shared.mdb counted as finished once met at depth 8, its link would not be followed
        // and sources would be absent when the long way comes first.
        EXPECT_NE(std::find(files.begin(), files.end(), sources), files.end()) << "short way first: " << shortWayFirst;
    }
}

// The working folder of the test process, changed for the lifetime of the object.
class WorkingFolder {
public:
    // m_saved is set before the body changes the folder, so it holds the old one.
    explicit WorkingFolder(const std::filesystem::path& folder) : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // The working folder belongs to the whole process, so later tests would run in the wrong one
    // without this. As a destructor it also runs when an assertion leaves the test early.
    ~WorkingFolder() { std::filesystem::current_path(m_saved); }
    // A copy would set the saved folder a second time, at the end of its own lifetime.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_saved;
};

// The link is resolved when the database is opened: a file that appears later where the lookup
// looks first (a report named like the linked file, created in the working folder) is not read.
TEST_P(LinkedTables, AFileThatAppearsLaterInAnEarlierPlaceIsNotRead) {
    std::filesystem::create_directory(m_folder.Path() / "work");
    const WorkingFolder working(m_folder.Path() / "work");
    WriteSources("sources.mdb");
    CDaoDatabase database;
    // The stored path is relative, and at this moment the working folder has no sources.mdb, so
    // the file beside the linking database is found.
    database.Open(WriteLinking("sources.mdb"), false, false, "");
    // The stream is a temporary, so the text is on disk before the query runs. A lookup repeated
    // by the query would meet this file and fail, as it is no database.
    std::ofstream("sources.mdb") << "a report, not a database";

    EXPECT_EQ(dao_test::ReadRows(database, dao_test::kScriptsQuery, {"ZV_NAME", "SOURCE_CODE"}), m_expected);
}

TEST_P(LinkedTables, AFailedDataSourceLinkNeverShowsTheConnectText) {
    auto builder = Builder();
    builder.WithAliasTable().AddOdbcLink(
        vexlor::mkmdb::OdbcLink{"ZV_SCRIPT", "ODBC;DSN=NoSuchTrelvoData;UID=sa;PWD=hidden;", "dbo.ZV_SCRIPT"});
    CDaoDatabase database;
    // Opening does not need the data source; the connection is first tried when the recordset on
    // ZV_SCRIPT is opened.
    database.Open(Write(builder), false, false, "");
    CDaoRecordset scripts(&database);
    const CDaoException error = dao_test::ExceptionOf([&] { scripts.Open(dbOpenSnapshot, "ZV_SCRIPT", 0); });
    ASSERT_TRUE(error.m_pErrorInfo);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3151);
    // The whole text is compared, so it may name the data source but nothing else from the connect
    // text, neither user nor password.
    EXPECT_EQ(error.m_pErrorInfo->m_strDescription, "ODBC--connection to 'NoSuchTrelvoData' failed.");
}

// Tests written with TEST_P run only once their fixture is instantiated with parameters.
DAO_INSTANTIATE_FOR_FORMATS(LinkedTables);

}  // namespace
