/*
 * Runs the DAO engine against real ODBC data sources and checks rows, types, order and errors. The
 * tables are reached in two ways: through links stored in a built Jet database, and by opening a
 * database directly on a connect text. The fixture fills an SQLite file and a PostgreSQL schema
 * from the same SQL once per suite, and a SourceCase tells the parameterized tests how to connect
 * and how to spell table names. Failure tests unpack the whole error list, the engine's error
 * first and the driver's after it. The last tests cover connect text parsing and UTF-16 conversion
 * without a data source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_recordset.h"
#include "platform/dao/dao_workspace.h"
#include "platform/dao/odbc/connect_text.h"
#include "platform/dao/odbc/wide_text.h"
#include "support/engine_test_support.h"
#include "support/odbc_test_sources.h"
#include "support/postgres_test_schema.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"

using namespace vexlor::dao;

namespace {

using namespace odbc_test;
using dao_test::ExceptionOf;
using dao_test::kCountQuery;
using dao_test::kScriptsQuery;
using dao_test::ReadRows;
using Rows = std::vector<std::vector<std::string>>;

// Scripts whose names and sources hold characters of Windows-1252 (é, ü, €) and characters it lacks
// (Ω, and 😀 outside the Basic Multilingual Plane), one of them longer than a piece the driver hands out.
std::string LongSource() {
    std::string source;
    for (int line = 0; source.size() < 10000; ++line) {
        source += "ComboBox(\"caf\xC3\xA9 " + std::to_string(line) + "\")\r\n";
    }
    return source;
}

std::string DataSourceTablesSql() {
    // The same text runs on SQLite and on PostgreSQL, so it must keep to SQL that both accept. The
    // script café has an 'old' version 1 beside its current version 2, so a join that ignores
    // CURRENT_VERSION returns a row too many. In KINDS, 9000000000 exceeds the 32-bit maximum of
    // 2147483647, and the second row is all nulls.
    return "CREATE TABLE ZV_SCRIPT (ZV_NAME VARCHAR(64), CURRENT_VERSION INTEGER);"
           "CREATE TABLE ZV_SCRIPT_SOURCE (ZV_NAME VARCHAR(64), ZV_VERSION INTEGER, SOURCE_CODE TEXT);"
           "INSERT INTO ZV_SCRIPT VALUES ('Z\xC3\xBCrich', 1), ('caf\xC3\xA9', 2), ('Alpha', 1), ('\xCE\xA9mega', 1);"
           "INSERT INTO ZV_SCRIPT_SOURCE VALUES ('Z\xC3\xBCrich', 1, 'Attach \"~IE4.EXE~\xE2\x82\xAC\"'), "
           "('caf\xC3\xA9', 1, 'old'), "
           "('caf\xC3\xA9', 2, 'Attach \"~IEXPLORE.EXE~Caf\xC3\xA9 \xE2\x82\xAC\"\r\nComboBox(1)'), "
           "('Alpha', 1, " +
           SqlLiteral(LongSource()) +
           "), ('\xCE\xA9mega', 1, 'x \xF0\x9F\x98\x80 y');"
           "CREATE TABLE KINDS (N_INT INTEGER, N_SMALL SMALLINT, SHORT_TEXT VARCHAR(40), BIG BIGINT);"
           "INSERT INTO KINDS VALUES (1, -2, '\xC3\xA9\xE2\x82\xAC\xC3\xBC', 9000000000), (NULL, NULL, NULL, NULL);";
}

// The scripts query in Windows-1252: in name order without regard to case, '?' (0x3F) before letters.
Rows ExpectedScripts() {
    // A character the code page lacks becomes one '?', so Ωmega turns into ?mega and the emoji
    // also yields a single '?', although it takes two UTF-16 units. The euro sign is byte 0x80.
    return {{"?mega", "1", "x ? y"},
            {"Alpha", "1", Windows1252FromUtf8(LongSource())},
            {"caf\xE9", "2", "Attach \"~IEXPLORE.EXE~Caf\xE9 \x80\"\r\nComboBox(1)"},
            {"Z\xFCrich", "1", "Attach \"~IE4.EXE~\x80\""}};
}

// The values in ExpectedScripts() stand in this order; change both together.
const std::vector<std::string> kScriptFields = {"ZV_NAME", "ZV_VERSION", "SOURCE_CODE"};

// How a test reaches the tables: by a connect text for links or for the engine's ODBC open, and the
// table names as the data source spells them.
struct SourceCase {
    const char* label;
    // Called inside the test with the file's path, because the temporary folder does not exist yet
    // when the cases are defined. The PostgreSQL functions ignore the argument.
    std::string (*connect)(const std::string& sqliteFile);
    bool postgres;
};

void PrintTo(const SourceCase& source, std::ostream* out) {
    *out << source.label;
}

std::string SqliteThroughDsn(const std::string& file) {
    return "ODBC;DSN=" + std::string(kSqliteSource) + ";Database=" + file + ";";
}
// Has neither the ODBC; prefix nor a DSN, so the engine must accept a link whose text starts
// directly with DRIVER.
std::string SqliteThroughDriverWithoutPrefix(const std::string& file) {
    return "DRIVER={" + std::string(kSqliteDriver) + "};Database=" + file + ";";
}
// The unused parameter keeps the signature that SourceCase::connect expects.
std::string PostgresAnsi(const std::string&) {
    return "ODBC;DSN=" + std::string(kPostgresSource) + ";" + OdbcTestSources::Get().PostgresLogin() + ";";
}
// Differs from PostgresAnsi only in the data source; the tests expect the same rows and bytes from
// both.
std::string PostgresUnicode(const std::string&) {
    return "ODBC;DSN=" + std::string(kPostgresUnicodeSource) + ";" + OdbcTestSources::Get().PostgresLogin() + ";";
}

const SourceCase kSqliteDsn{"SqliteDsn", &SqliteThroughDsn, false};
const SourceCase kSqliteDriverOnly{"SqliteDriverWithoutOdbcPrefix", &SqliteThroughDriverWithoutPrefix, false};
const SourceCase kPostgresAnsi{"PostgresAnsi", &PostgresAnsi, true};
const SourceCase kPostgresUnicode{"PostgresUnicode", &PostgresUnicode, true};

// The same tables in an SQLite file and in a PostgreSQL schema of their own.
class OdbcEngineTest : public dao_test::EngineTest {
protected:
    static void SetUpTestSuite() {
        // The result is dropped: the call is made for its effect, before the SQLite file and the
        // schema are built.
        OdbcTestSources::Get();
        s_folder = std::make_unique<test_support::TemporaryDirectory>();
        BuildSqliteDatabase(SqliteFile(), DataSourceTablesSql());
        s_schema = std::make_unique<PostgresTestSchema>(DataSourceTablesSql());
    }
    // Resetting here, and not at static destruction, ends the schema and the folder with the suite
    // and leaves both pointers null for the next suite that inherits this fixture.
    static void TearDownTestSuite() {
        s_schema.reset();
        s_folder.reset();
    }

    static std::string SqliteFile() { return s_folder->FilePath("trelvo-data.sqlite"); }

    static std::string Connect(const SourceCase& source) { return source.connect(SqliteFile()); }

    // The name of a table of the data source as a link gives it: PostgreSQL keeps unquoted names in
    // lower case, in the test's schema.
    static std::string ForeignName(const SourceCase& source, const std::string& table) {
        // SQLite needs no schema and takes the name as written in the CREATE TABLE text.
        if (!source.postgres) {
            return table;
        }
        std::string lower;
        for (const char c : table) {
            // Folds ASCII letters by hand, independent of the locale, and leaves digits and
            // underscores alone: ZV_SCRIPT becomes zv_script behind the schema's name. The
            // arithmetic yields an int, hence the cast.
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        return s_schema->Name() + "." + lower;
    }

    // A Jet database whose script tables (or the named table) are links to the data source.
    std::string LinkingDatabase(const SourceCase& source, const std::vector<std::string>& tables) {
        test_support::TrelvoDatabaseBuilder builder;
        builder.WithAliasTable();
        for (const std::string& table : tables) {
            // The link keeps the local name while the foreign name varies with the source, so the
            // same query texts work for every SourceCase.
            builder.AddOdbcLink(vexlor::mkmdb::OdbcLink{table, Connect(source), ForeignName(source, table)});
        }
        return Write(builder);
    }

    static std::unique_ptr<test_support::TemporaryDirectory> s_folder;
    static std::unique_ptr<PostgresTestSchema> s_schema;
};

std::unique_ptr<test_support::TemporaryDirectory> OdbcEngineTest::s_folder;
std::unique_ptr<PostgresTestSchema> OdbcEngineTest::s_schema;

// Every error of a failure, for checks that no connect text or password shows in any of them.
std::vector<CDaoErrorInfo> ErrorsOf(CDaoException exception) {
    std::vector<CDaoErrorInfo> errors;
    for (int i = 0; i < exception.GetErrorCount(); ++i) {
        // Moves m_pErrorInfo to entry i, which is why the exception is taken by value: the
        // caller's object keeps its position. Each entry is copied out before the next call moves
        // the pointer again.
        exception.GetErrorInfo(i);
        errors.push_back(*exception.m_pErrorInfo);
    }
    return errors;
}

// Searching for the whole text alone would miss a message that repeats just a part of it, so the
// PWD key and the password of the PostgreSQL login are looked for as well.
void ExpectNoSecretIn(const std::vector<CDaoErrorInfo>& errors, const std::string& connect) {
    for (const CDaoErrorInfo& error : errors) {
        EXPECT_EQ(error.m_strDescription.find(connect), std::string::npos) << error.m_strDescription;
        EXPECT_EQ(error.m_strDescription.find("PWD"), std::string::npos) << error.m_strDescription;
        EXPECT_EQ(error.m_strDescription.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos)
            << error.m_strDescription;
    }
}

class LinkedTableTest : public OdbcEngineTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(LinkedTableTest, ScanQueriesReadTheLinkedScriptTablesInTheCodePage) {
    CDaoDatabase database;
    database.Open(LinkingDatabase(GetParam(), {"ZV_SCRIPT", "ZV_SCRIPT_SOURCE"}), false, false, "");
    // Four scripts, although the source table holds five rows, since café has two versions.
    EXPECT_EQ(ReadRows(database, kCountQuery, {"COUNT"}), (Rows{{"4"}}));
    const Rows scripts = ReadRows(database, kScriptsQuery, kScriptFields);
    const Rows expected = ExpectedScripts();
    // Must stop the test on a mismatch, because the loop indexes both vectors by the same row.
    ASSERT_EQ(scripts.size(), expected.size());
    for (std::size_t row = 0; row < scripts.size(); ++row) {
        // Comparing inside EXPECT_TRUE keeps a failure from printing the script of nearly 10,000
        // bytes; the message gives just the row and the script's name.
        EXPECT_TRUE(scripts[row] == expected[row]) << "row " << row << ": " << scripts[row][0];
    }
}

// The data source joins the two tables whichever the query names first; the table of texts leads
// the join it is sent, the select list keeps the query's order.
TEST_P(LinkedTableTest, AJoinNamingTheTableOfTextsFirstReadsTheSameScripts) {
    CDaoDatabase database;
    database.Open(LinkingDatabase(GetParam(), {"ZV_SCRIPT", "ZV_SCRIPT_SOURCE"}), false, false, "");
    // The select list starts with SOURCE_CODE, but the values are fetched by field name in the
    // order of kScriptFields, so the same expected rows apply as for the usual query.
    const Rows scripts =
        ReadRows(database,
                 "SELECT [ZV_SCRIPT_SOURCE].[SOURCE_CODE] AS [SOURCE_CODE], [ZV_SCRIPT].[ZV_NAME] AS [ZV_NAME], "
                 "[ZV_SCRIPT_SOURCE].[ZV_VERSION] AS [ZV_VERSION] FROM [ZV_SCRIPT_SOURCE] INNER JOIN [ZV_SCRIPT] ON "
                 "[ZV_SCRIPT_SOURCE].[ZV_NAME] = [ZV_SCRIPT].[ZV_NAME] AND [ZV_SCRIPT_SOURCE].[ZV_VERSION] = "
                 "[ZV_SCRIPT].[CURRENT_VERSION] ORDER BY [ZV_SCRIPT].[ZV_NAME] ASC;",
                 kScriptFields);
    const Rows expected = ExpectedScripts();
    ASSERT_EQ(scripts.size(), expected.size());
    for (std::size_t row = 0; row < scripts.size(); ++row) {
        EXPECT_TRUE(scripts[row] == expected[row]) << "row " << row << ": " << scripts[row][0];
    }
}

TEST_P(LinkedTableTest, ColumnsKeepTheirKindsAndNulls) {
    CDaoDatabase database;
    database.Open(LinkingDatabase(GetParam(), {"KINDS"}), false, false, "");
    CDaoRecordset kinds(&database);
    // The condition picks the row with values, leaving the row of nulls to the second query.
    kinds.Open(dbOpenSnapshot, "SELECT * FROM [KINDS] WHERE [N_INT] = 1", dbReadOnly);
    ASSERT_FALSE(kinds.IsEOF());
    // The declared widths must survive the link: INTEGER arrives as VT_I4 and SMALLINT as VT_I2,
    // not both as the wider type.
    EXPECT_EQ(kinds.GetFieldValue("N_INT").vt(), VT_I4);
    EXPECT_EQ(kinds.GetFieldValue("N_SMALL").vt(), VT_I2);
    EXPECT_EQ(kinds.GetFieldValue("N_SMALL").Long(), -2);
    EXPECT_EQ(kinds.GetFieldValue("SHORT_TEXT").Text(), "\xE9\x80\xFC");
    // Compared as text because the value does not fit into 32 bits.
    EXPECT_EQ(dao_test::FieldText(kinds, "BIG"), "9000000000");
    kinds.Close();
    // The row of nulls comes first. PostgreSQL itself would put nulls last in ascending order and
    // SQLite first, so the shared expectation holds only if the engine does the ordering.
    EXPECT_EQ(ReadRows(database, "SELECT * FROM [KINDS] ORDER BY [N_INT]", {"N_INT", "N_SMALL", "SHORT_TEXT", "BIG"}),
              (Rows{{"<Null>", "<Null>", "<Null>", "<Null>"}, {"1", "-2", "\xE9\x80\xFC", "9000000000"}}));
}

TEST_P(LinkedTableTest, MissingForeignTableRaisesTheCallErrorWithTheDriversError) {
    const std::string connect = Connect(GetParam());
    test_support::TrelvoDatabaseBuilder builder;
    // The connection works and only the foreign table is missing, so the failure belongs to the
    // call (3146) and not to the connection (3151).
    builder.AddOdbcLink(vexlor::mkmdb::OdbcLink{"ZV_SCRIPT", connect, ForeignName(GetParam(), "no_such_table")});
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    const std::vector<CDaoErrorInfo> errors =
        ErrorsOf(ExceptionOf([&] { ReadRows(database, "SELECT * FROM [ZV_SCRIPT]", {}); }));
    // Guards the access to errors[1]; at least, not exactly, because a driver may report more than
    // one error.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0].m_lErrorCode, 3146);
    EXPECT_EQ(errors[0].m_strDescription, "ODBC--call failed.");
    EXPECT_EQ(errors[1].m_strSource, "ODBC");
    EXPECT_NE(errors[1].m_strDescription.find("no_such_table"), std::string::npos) << errors[1].m_strDescription;
    ExpectNoSecretIn(errors, connect);
}

INSTANTIATE_TEST_SUITE_P(Sources, LinkedTableTest,
                         ::testing::Values(kSqliteDsn, kSqliteDriverOnly, kPostgresAnsi, kPostgresUnicode),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(OdbcEngineTest, TextsFollowTheCodePageSetting) {
    // The euro sign tells the code pages apart: it is 0xA4 in ISO-8859-15 and 0x80 in
    // Windows-1252, while ü is 0xFC in both.
    CDaoDatabase database(dao_test::WorkspaceWithCodePage("ISO-8859-15"));
    database.Open(LinkingDatabase(kSqliteDsn, {"ZV_SCRIPT", "ZV_SCRIPT_SOURCE"}), false, false, "");
    CDaoRecordset scripts(&database);
    // The name in the condition is given in the code page's bytes, although the data source holds
    // it in UTF-8, so the engine must bring both to one form before comparing.
    scripts.Open(dbOpenSnapshot, "SELECT * FROM [ZV_SCRIPT_SOURCE] WHERE [ZV_NAME] = 'Z\xFCrich'", dbReadOnly);
    ASSERT_FALSE(scripts.IsEOF());
    EXPECT_EQ(scripts.GetFieldValue("SOURCE_CODE").Text(), "Attach \"~IE4.EXE~\xA4\"");
}

// Names with punctuation, digits, accents and ligatures, in UTF-8, and where Jet4's General order puts
// them (ß as ss). Names equal in that order (Fuß and Fuss) would be one script to Jet: none are here.
const std::vector<std::string> kMixedNamesUtf8{"Pre-Check", "Pre_Check",    "PreCheck", "R\xC3\xA9sum\xC3\xA9",
                                               "Resume",    "\xC3\x84rger", "Arger",    "Fu\xC3\x9F",
                                               "Fust",      "Fusa",         "{Setup}",  "Setup",
                                               "__init",    "D'Arcy",       "Darcy",    "10",
                                               "9",         "\xC3\x86ther", "Zoe"};
// The same 19 names in Windows-1252. Hyphen and apostrophe count only when the rest is equal, so
// Pre-Check follows PreCheck and D'Arcy follows Darcy, while the underscore sorts before letters
// and puts Pre_Check ahead of both. Æ sorts as ae, before Arger; ß as ss puts Fuß between Fusa and
// Fust. Digits compare as characters, so 10 precedes 9.
const std::vector<std::string> kMixedNamesInJetOrder{
    "__init", "{Setup}", "10",        "9",        "\xC6ther",  "Arger",  "\xC4rger",     "Darcy", "D'Arcy", "Fusa",
    "Fu\xDF", "Fust",    "Pre_Check", "PreCheck", "Pre-Check", "Resume", "R\xE9sum\xE9", "Setup", "Zoe"};

std::vector<std::string> ScriptNames(CDaoDatabase& database) {
    std::vector<std::string> names;
    for (const auto& row : ReadRows(database, kScriptsQuery, {"ZV_NAME"})) {
        names.push_back(row[0]);
    }
    return names;
}

// The engine sorts the rows of a data source itself, in Jet's order whatever the data source's own
// collation: the same names come in the same order from a Jet file, from its links to SQLite tables
// and from the SQLite database opened directly.
TEST_F(OdbcEngineTest, ScriptsComeInJetsOrderThroughEveryBackEnd) {
    std::string sql =
        "CREATE TABLE ZV_SCRIPT (ZV_NAME VARCHAR(64), CURRENT_VERSION INTEGER);"
        "CREATE TABLE ZV_SCRIPT_SOURCE (ZV_NAME VARCHAR(64), ZV_VERSION INTEGER, SOURCE_CODE TEXT);";
    test_support::TrelvoDatabaseBuilder local;
    for (const std::string& name : kMixedNamesUtf8) {
        // SqlLiteral is needed for D'Arcy, whose apostrophe would end a literal quoted by hand.
        sql += "INSERT INTO ZV_SCRIPT VALUES (" + SqlLiteral(name) + ", 1);INSERT INTO ZV_SCRIPT_SOURCE VALUES (" +
               SqlLiteral(name) + ", 1, 'x');";
        // The Jet builder is given code page bytes while the SQL stays in UTF-8. Filling both from
        // one loop keeps the names and their insertion order identical.
        local.AddScriptWithSource(Windows1252FromUtf8(name), "x");
    }
    // A file of its own, because other tests of the suite rely on the shared file holding exactly
    // four scripts.
    const std::string sqliteFile = s_folder->FilePath("mixed-names.sqlite");
    BuildSqliteDatabase(sqliteFile, sql);
    const std::string connect = SqliteThroughDsn(sqliteFile);
    test_support::TrelvoDatabaseBuilder linking;
    for (const char* table : {"ZV_SCRIPT", "ZV_SCRIPT_SOURCE"}) {
        linking.AddOdbcLink(vexlor::mkmdb::OdbcLink{table, connect, table});
    }

    CDaoDatabase localDatabase;
    // Two databases are written in one test, so each needs its own file name.
    localDatabase.Open(Write(local, "local.mdb"), false, false, "");
    CDaoDatabase linkingDatabase;
    linkingDatabase.Open(Write(linking, "linking.mdb"), false, false, "");
    CDaoDatabase sqliteDatabase;
    // With an empty name the connect text alone selects the data source, and no Jet file is
    // involved.
    sqliteDatabase.Open("", false, false, connect);
    // The local Jet file is the control: if this line fails too, the expected order is in doubt
    // and not just the ODBC path.
    EXPECT_EQ(ScriptNames(localDatabase), kMixedNamesInJetOrder);
    EXPECT_EQ(ScriptNames(linkingDatabase), kMixedNamesInJetOrder);
    EXPECT_EQ(ScriptNames(sqliteDatabase), kMixedNamesInJetOrder);
}

struct UnreachableCase {
    const char* label;
    std::string connect;
    const char* dataSource;  // the name the error gives
    const char* driverText;  // a part of the driver's message
};

void PrintTo(const UnreachableCase& unreachable, std::ostream* out) {
    *out << unreachable.label;
}

class UnreachableLinkTest : public OdbcEngineTest, public ::testing::WithParamInterface<UnreachableCase> {};

// The links wait as long as the database's workspace says: a server that never answers fails the
// read after two seconds instead of the default fifteen.
TEST_P(UnreachableLinkTest, RaisesTheConnectionErrorNamingOnlyTheDataSource) {
    const UnreachableCase& unreachable = GetParam();
    test_support::TrelvoDatabaseBuilder builder;
    builder.AddOdbcLink(vexlor::mkmdb::OdbcLink{"ZV_SCRIPT", unreachable.connect, "ZV_SCRIPT"});
    // The timeout is set before the database is made from this workspace, so it is in place when
    // the link is read.
    CDaoWorkspace shortWait;
    shortWait.SetLoginTimeout(2);
    CDaoDatabase database(shortWait);
    database.Open(Write(builder), false, false, "");
    const std::vector<CDaoErrorInfo> errors =
        ErrorsOf(ExceptionOf([&] { ReadRows(database, "SELECT * FROM [ZV_SCRIPT]", {}); }));
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0].m_lErrorCode, 3151);
    // The engine's message gives the DSN and nothing else of the text. The driver's own words
    // follow as a separate error and are matched only in part.
    EXPECT_EQ(errors[0].m_strDescription, "ODBC--connection to '" + std::string(unreachable.dataSource) + "' failed.");
    EXPECT_NE(errors[1].m_strDescription.find(unreachable.driverText), std::string::npos) << errors[1].m_strDescription;
    ExpectNoSecretIn(errors, unreachable.connect);
}

// The three texts fail at different stages: the server turns down the login, the driver manager
// does not know the source, and the server stays silent until the timeout. All must end in 3151.
// The texts are plain strings because they need nothing from the fixture.
INSTANTIATE_TEST_SUITE_P(
    Links, UnreachableLinkTest,
    ::testing::Values(UnreachableCase{"WrongPassword", "ODBC;DSN=VexlorPostgres;UID=vexlor_reader;PWD=reader-secretX;",
                                      "VexlorPostgres", "password authentication failed"},
                      UnreachableCase{"MissingDataSource", "ODBC;DSN=VexlorNoSuchSource;PWD=reader-secret;",
                                      "VexlorNoSuchSource", "Data source name not found"},
                      UnreachableCase{"SilentServer",
                                      "ODBC;DSN=VexlorSilentServer;UID=vexlor_reader;PWD=reader-secret;",
                                      "VexlorSilentServer", "timeout expired"}),
    [](const auto& test) { return std::string(test.param.label); });

class OdbcDatabaseTest : public OdbcEngineTest, public ::testing::WithParamInterface<SourceCase> {};

// Table names are found without regard to case, whatever case the data source keeps them in.
TEST_P(OdbcDatabaseTest, OpensTheDataSourceAndReadsItsTablesByName) {
    CDaoDatabase database;
    database.Open("", false, false, Connect(GetParam()));
    // The mixed case matches neither source: PostgreSQL keeps zv_script and the SQLite table was
    // created as ZV_SCRIPT. With PostgreSQL the schema belongs to the name inside the brackets.
    const std::string table = GetParam().postgres ? s_schema->Name() + ".Zv_Script" : "zv_script";
    EXPECT_EQ(ReadRows(database, "SELECT [ZV_NAME] FROM [" + table + "] ORDER BY [ZV_NAME] ASC", {"ZV_NAME"}),
              (Rows{{"?mega"}, {"Alpha"}, {"caf\xE9"}, {"Z\xFCrich"}}));
    // In a directly opened data source an unknown table is the engine's own error 3078; a link to
    // a missing foreign table gives the call error 3146 instead.
    EXPECT_EQ(dao_test::ErrorCodeOf([&] { ReadRows(database, "SELECT * FROM [NO_SUCH_TABLE]", {}); }), 3078);
    database.Close();
}

INSTANTIATE_TEST_SUITE_P(Sources, OdbcDatabaseTest, ::testing::Values(kSqliteDsn, kPostgresAnsi, kPostgresUnicode),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(OdbcEngineTest, DataSourceThatCannotBeReachedRaisesTheConnectionError) {
    const std::string connect = "ODBC;DSN=VexlorPostgres;UID=vexlor_reader;PWD=reader-secret-not;";
    CDaoDatabase database;
    // Here Open itself must fail, whereas a database with an unreachable link opens and fails only
    // when the link is read.
    const std::vector<CDaoErrorInfo> errors = ErrorsOf(ExceptionOf([&] { database.Open("", false, false, connect); }));
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0].m_lErrorCode, 3151);
    EXPECT_EQ(errors[0].m_strSource, "DAO.Database");
    EXPECT_EQ(errors[0].m_strDescription, "ODBC--connection to 'VexlorPostgres' failed.");
    EXPECT_NE(errors[1].m_strDescription.find("password authentication failed"), std::string::npos);
    ExpectNoSecretIn(errors, connect);
    // A failed open must leave the object closed and not half attached to the data source.
    EXPECT_FALSE(database.IsOpen());
}

struct ConnectTextCase {
    const char* connect;
    const char* dataSourceName;
    const char* driverText;
};

TEST(ConnectTextTest, NamesTheDataSourceAndDropsJetsPrefix) {
    // The prefix counts only with its semicolon and in any case, so ODBCDSN=x stays whole and
    // names no source. DSN=Other inside the braced password is not an attribute; the real name is
    // "Tre;lvo", semicolon included. Without a DSN the driver's name is used, and the text behind
    // the prefix is passed on unchanged.
    const ConnectTextCase cases[] = {
        {"ODBC;DSN=Trelvo;UID=sa;PWD=x;", "Trelvo", "DSN=Trelvo;UID=sa;PWD=x;"},
        {"odbc;dsn = My Source ;", "My Source", "dsn = My Source ;"},
        {"DSN=Trelvo", "Trelvo", "DSN=Trelvo"},
        {"ODBC;PWD={a;DSN=Other};DSN={Tre;lvo};", "Tre;lvo", "PWD={a;DSN=Other};DSN={Tre;lvo};"},
        {"ODBC;DRIVER={SQLite3};Database=/x.db;", "SQLite3", "DRIVER={SQLite3};Database=/x.db;"},
        {"ODBC;", "", ""},
        {"ODBCDSN=x", "", "ODBCDSN=x"},
    };
    for (const ConnectTextCase& test : cases) {
        EXPECT_EQ(vexlor::dao::odbc::DataSourceName(test.connect), test.dataSourceName) << test.connect;
        EXPECT_EQ(vexlor::dao::odbc::DriverConnectText(test.connect), test.driverText) << test.connect;
    }
}

// A value in braces runs to its closing brace for the driver manager; a driver that knows no braces
// ends it at the first semicolon, so an attribute may hide there.
TEST(ConnectTextTest, ReadsTheAttributesInTheirOrder) {
    const std::string connect = "ODBC; Dsn = x ;PWD={a;ConnSettings=b};\tDatabase={/t.db} ;";
    const auto pairs = [](const std::vector<vexlor::dao::odbc::ConnectTextAttribute>& attributes) {
        std::vector<std::string> texts;
        for (const auto& attribute : attributes) {
            texts.push_back(attribute.key + "|" + attribute.value);
        }
        return texts;
    };
    // The prefix is not listed as an attribute, the spaces and the tab around keys and values are
    // dropped, and the braces come off while the semicolon inside them stays in the value.
    EXPECT_EQ(pairs(vexlor::dao::odbc::ConnectAttributes(connect)),
              (std::vector<std::string>{"Dsn|x", "PWD|a;ConnSettings=b", "Database|/t.db"}));
    // Splitting at every semicolon tears the password apart: its first half keeps the opening
    // brace and ConnSettings keeps the closing one. Database still loses its braces, because both
    // stand in the same piece.
    EXPECT_EQ(pairs(vexlor::dao::odbc::PlainConnectAttributes(connect)),
              (std::vector<std::string>{"Dsn|x", "PWD|{a", "ConnSettings|b}", "Database|/t.db"}));
    // The key keeps its spelling "Dsn" in the list, so callers have to compare through
    // ConnectKeyIs, which ignores case.
    EXPECT_TRUE(vexlor::dao::odbc::ConnectKeyIs(vexlor::dao::odbc::ConnectAttributes(connect)[0], "DSN"));
}

TEST(WideTextTest, ConvertsBetweenUtf16AndTheCodePage) {
    const auto codePage = vexlor::dao::CodePage::Named("WINDOWS-1252");
    ASSERT_TRUE(codePage);
    // The surrogate pair of the emoji gives one '?', not two, and the lone surrogate 0xD800 also
    // becomes '?' without swallowing the full stop after it.
    EXPECT_EQ(vexlor::dao::odbc::CodePageText(u"caf\u00E9 \u20AC \u03A9 \U0001F600 \xD800.", *codePage),
              "caf\xE9 \x80 ? ? ?.");
    // Byte 0x81 is unassigned in Windows-1252 and becomes U+FFFD. A '?' stays a question mark, so
    // a character lost on the way to the code page does not come back.
    EXPECT_TRUE(vexlor::dao::odbc::WideText("caf\xE9 \x80 ?\x81", *codePage) == u"caf\u00E9 \u20AC ?\uFFFD");
}

}  // namespace
