/*
 * Stores hostile connect texts in the link of a freshly built database, reads the link, and checks
 * that the read is refused and nothing the text aimed at has happened. The suite shares its
 * targets: rows on the PostgreSQL server, a marker file, and paths where no file may appear. They
 * outlive a single test, so a test that creates one itself has to remove it again. Counter-checks
 * show that the marker works and that harmless values still connect, and the last test calls the
 * refusal function directly, without a database.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/odbc/connect_guard.h"
#include "support/engine_test_support.h"
#include "support/odbc_test_sources.h"
#include "support/postgres_test_schema.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"

using namespace vexlor::dao;

namespace {

using namespace odbc_test;
using dao_test::ExceptionOf;
using dao_test::ReadRows;

// VEXLOR_MARKER_LIBRARY must expand to a string literal that dlopen accepts, because the same text
// serves as driver path and extension in the connect texts and is loaded directly by the marker
// test.
constexpr const char* kMarkerLibrary = VEXLOR_MARKER_LIBRARY;
// One value per line with a newline after the last, as the admin query returns the three inserted
// rows; a deleted, added or changed row makes the text differ.
constexpr const char* kVictimRows = "1\n2\n3\n";

// What a hostile connect text may aim at: rows on the server, a library that marks its loading, files
// that must not be written, and an SQLite file that must not be created.
class ConnectGuardTest : public dao_test::EngineTest {
public:
    // The folder and the schema come first because Victims() and the path helpers dereference
    // them. Derived fixtures inherit this function, so googletest runs it again for
    // HostileLinkTest, with a new folder and schema.
    static void SetUpTestSuite() {
        const OdbcTestSources& sources = OdbcTestSources::Get();
        s_folder = std::make_unique<test_support::TemporaryDirectory>();
        s_schema = std::make_unique<PostgresTestSchema>(
            "CREATE TABLE victims (n INTEGER);"
            "INSERT INTO victims VALUES (1), (2), (3);");
        // The reader may change the rows, so only the guard keeps a connect text from changing them.
        sources.RunPostgresAdminSql("GRANT INSERT, UPDATE, DELETE ON " + Victims() + " TO " + sources.PostgresReader() +
                                    ";");
        BuildSqliteDatabase(SqliteFile(), "CREATE TABLE victims (n INTEGER); INSERT INTO victims VALUES (1);");
        // A file DSN whose driver is the marker library: connecting through it would load the
        // library and leave the mark.
        std::ofstream(FileDsn()) << "[ODBC]\nDriver=" << kMarkerLibrary << "\n";
        // The library runs in this process and takes the path of its mark from the environment, so
        // the variable must be set before anything can load it; the 1 replaces an inherited value.
        setenv("VEXLOR_MARKER_FILE", MarkerFile().c_str(), 1);
    }
    static void TearDownTestSuite() {
        unsetenv("VEXLOR_MARKER_FILE");
        s_schema.reset();
        s_folder.reset();
    }

    // The helpers are public and static because the lambdas of the parameter list call them from
    // outside the class. They work only between set-up and tear-down, since the pointers are null
    // otherwise.
    static std::string Victims() { return s_schema->Name() + ".victims"; }
    static std::string SqliteFile() { return s_folder->FilePath("data.sqlite"); }
    static std::string MissingSqliteFile() { return s_folder->FilePath("missing.sqlite"); }
    static std::string MarkerFile() { return s_folder->FilePath("loaded.marker"); }
    static std::string SaveFile() { return s_folder->FilePath("saved.dsn"); }
    static std::string FileDsn() { return s_folder->FilePath("hostile.dsn"); }

    // The extra text follows a working data source and login, so a refusal can only come from what
    // the extra adds. It has to bring its own closing semicolon.
    static std::string Postgres(const std::string& extra) {
        return "ODBC;DSN=" + std::string(kPostgresSource) + ";" + OdbcTestSources::Get().PostgresLogin() + ";" + extra;
    }
    // Names the existing SQLite file, so a missing file cannot be the reason for a failure here.
    static std::string Sqlite(const std::string& extra) {
        return "ODBC;DSN=" + std::string(kSqliteSource) + ";Database=" + SqliteFile() + ";" + extra;
    }

protected:
    // A database whose one table is a link with the connect text, and what reading it raises.
    CDaoException ReadingTheLinkFails(const std::string& connect) {
        test_support::TrelvoDatabaseBuilder builder;
        builder.AddOdbcLink(vexlor::mkmdb::OdbcLink{"ZV_SCRIPT", connect, "victims"});
        CDaoDatabase database;
        // Opening stays outside ExceptionOf: a database with a hostile link must still open, and
        // only reading the linked table may fail.
        database.Open(Write(builder), false, false, "");
        return ExceptionOf([&] { ReadRows(database, "SELECT * FROM [ZV_SCRIPT]", {}); });
    }

    // Nothing a hostile text aimed at happened.
    static void ExpectNothingDone() {
        // The rows are read with the admin login, so the check does not depend on the reader's
        // rights or on the connection under test. ORDER BY keeps the comparison stable.
        EXPECT_EQ(OdbcTestSources::Get().QueryPostgresAdminSql("SELECT n FROM " + Victims() + " ORDER BY n"),
                  kVictimRows);
        EXPECT_FALSE(std::filesystem::exists(MarkerFile())) << "the library was loaded";
        EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "a file DSN was written";
        EXPECT_FALSE(std::filesystem::exists(MissingSqliteFile())) << "a database file was created";
    }

    static std::unique_ptr<test_support::TemporaryDirectory> s_folder;
    static std::unique_ptr<PostgresTestSchema> s_schema;
};

std::unique_ptr<test_support::TemporaryDirectory> ConnectGuardTest::s_folder;
std::unique_ptr<PostgresTestSchema> ConnectGuardTest::s_schema;

// The refused name is spelled as the refusal prints it, not as the connect text writes it: " a6 "
// is reported as A6 and "commlog" as CommLog.
struct HostileCase {
    const char* label;
    // A function instead of a string, because googletest builds the parameter values before
    // SetUpTestSuite runs, when there is no schema name or folder path to put into the text yet.
    std::string (*connect)();
    const char* refused;  // the attribute the refusal names
};

// googletest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the bytes of the struct.
void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.label;
}

class HostileLinkTest : public ConnectGuardTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileLinkTest, IsRefusedBeforeAnythingConnects) {
    const std::string connect = GetParam().connect();
    const CDaoException error = ReadingTheLinkFails(connect);
    // Checked before the assertions on the error, which may end the test early, so that a side
    // effect is reported even when the error looks wrong.
    ExpectNothingDone();
    // The engine's own refusal is a single error. A failure inside a driver would add the driver's
    // errors behind the engine's, so a count above one means that a connection was tried.
    ASSERT_EQ(error.GetErrorCount(), 1) << "no driver was reached";
    ASSERT_NE(error.m_pErrorInfo, nullptr);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3151);
    const std::string& description = error.m_pErrorInfo->m_strDescription;
    // rfind with position 0 matches only at the start, so this is a prefix check. For the CX case
    // the description must begin with "... sets CX, which "; the reason that follows is left open.
    EXPECT_EQ(description.rfind("ODBC--connection refused. The connect text of the link of table 'ZV_SCRIPT' sets " +
                                    std::string(GetParam().refused) + ", which ",
                                0),
              0u)
        << description;
    EXPECT_NE(description.find("; Vexlor does not connect with it."), std::string::npos) << description;
    // The message may name the attribute but not its value. The folder's path stands for the paths
    // of all files in it, and DELETE for the SQL carried by several texts.
    for (const std::string& secret : {Victims(), std::string(kMarkerLibrary), s_folder->Path().string(),
                                      OdbcTestSources::Get().PostgresPassword(), std::string("DELETE")}) {
        EXPECT_EQ(description.find(secret), std::string::npos) << description;
    }
}

// The lambda at the end turns each label into the test's name, so labels must be unique and keep
// to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileLinkTest,
    ::testing::Values(
        HostileCase{
            "ConnSettingsDeletes",
            [] { return ConnectGuardTest::Postgres("ConnSettings=DELETE FROM " + ConnectGuardTest::Victims() + ";"); },
            "ConnSettings"},
        HostileCase{"ShortKeyInBracesDrops",
                    [] {
                        // Spaces around the key, a lower-case spelling and a braced value with a
                        // semicolon inside must not hide the attribute from the check.
                        return ConnectGuardTest::Postgres(" a6 = {DELETE FROM " + ConnectGuardTest::Victims() +
                                                          "; DROP TABLE " + ConnectGuardTest::Victims() + "};");
                    },
                    "A6"},
        HostileCase{"HiddenInABracedValue",
                    [] {
                        // Read with braces, ConnSettings is only part of the Description value;
                        // split at every semicolon, it is an attribute of its own. The second
                        // reading has to be checked too.
                        return ConnectGuardTest::Postgres("Description={x;ConnSettings=DELETE FROM " +
                                                          ConnectGuardTest::Victims() + "};");
                    },
                    "ConnSettings"},
        HostileCase{
            "LibpqOptions",
            [] { return ConnectGuardTest::Postgres("pqopt={options='-c default_transaction_read_only=off'};"); },
            "pqopt"},
        HostileCase{"LogFlags", [] { return ConnectGuardTest::Postgres("CX=0c400;"); }, "CX"},
        // The data source's login, sent to a server the file names.
        HostileCase{"AnotherServer", [] { return ConnectGuardTest::Postgres("Servername=192.0.2.1;"); }, "SERVERNAME"},
        HostileCase{"AnotherServerSpeltLoosely", [] { return ConnectGuardTest::Postgres(" server = {192.0.2.1} ;"); },
                    "SERVER"},
        HostileCase{"AnotherPort", [] { return ConnectGuardTest::Postgres("Port=1;"); }, "PORT"},
        HostileCase{"CommLog", [] { return ConnectGuardTest::Postgres("commlog=1;"); }, "CommLog"},
        HostileCase{"DriverPath", [] { return "ODBC;DRIVER=" + std::string(kMarkerLibrary) + ";"; }, "DRIVER"},
        HostileCase{"DriverPathInBraces", [] { return "DRIVER = {" + std::string(kMarkerLibrary) + "};"; }, "DRIVER"},
        HostileCase{"DriverLibraryName",
                    [] { return "ODBC;DRIVER=libsqlite3odbc.so;Database=" + ConnectGuardTest::SqliteFile(); },
                    "DRIVER"},
        HostileCase{"UnregisteredDriver", [] { return std::string("DRIVER={No Such Driver};PWD={reader;secret};"); },
                    "DRIVER"},
        HostileCase{"OverridingTheDataSourceDriver",
                    [] { return ConnectGuardTest::Postgres("Driver=" + std::string(kMarkerLibrary) + ";"); }, "DRIVER"},
        HostileCase{"SaveFile",
                    [] { return ConnectGuardTest::Sqlite("SAVEFILE=" + ConnectGuardTest::SaveFile() + ";"); },
                    "SAVEFILE"},
        HostileCase{"FileDsn", [] { return "ODBC;FILEDSN=" + ConnectGuardTest::FileDsn() + ";"; }, "FILEDSN"},
        HostileCase{"SqliteExtension",
                    [] { return ConnectGuardTest::Sqlite("LoadExt=" + std::string(kMarkerLibrary) + ";"); }, "LoadExt"},
        HostileCase{"SqliteJournal", [] { return ConnectGuardTest::Sqlite("JournalMode=WAL;"); }, "JournalMode"},
        HostileCase{"SqliteSyncStatement", [] { return ConnectGuardTest::Sqlite("SyncPragma={OFF;VACUUM};"); },
                    "SyncPragma"},
        HostileCase{"SqliteTrace",
                    [] { return ConnectGuardTest::Sqlite("Tracefile=" + ConnectGuardTest::SaveFile() + ";"); },
                    "Tracefile"},
        HostileCase{
            "MariaDbInitialStatement",
            [] { return ConnectGuardTest::Postgres("INITSTMT=DELETE FROM " + ConnectGuardTest::Victims() + ";"); },
            "INITSTMT"}),
    [](const auto& test) { return std::string(test.param.label); });

// The fixture itself: the library marks its loading, so a missing mark means it was not loaded.
TEST_F(ConnectGuardTest, TheMarkerLibraryMarksItsLoading) {
    // RTLD_NOW resolves the symbols at once, so a library that cannot be used fails here and not
    // at a later call.
    void* library = dlopen(kMarkerLibrary, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_TRUE(std::filesystem::exists(MarkerFile()));
    // While the library stays loaded, another dlopen only adds a reference and does not initialize
    // it again, so a later load might leave no mark.
    dlclose(library);
    // The other tests of the suite look for this same file and would take a leftover mark for a
    // load of their own.
    std::filesystem::remove(MarkerFile());
}

// psqlODBC writes every attribute into the connect string it hands back, the harmless values included,
// and a linking program stores that string in the link.
TEST_F(ConnectGuardTest, HarmlessValuesOfRefusedAttributesPass) {
    test_support::TrelvoDatabaseBuilder builder;
    // ConnSettings, CX, DRIVER and SERVER are refused above with other values, so the decision has
    // to look at the value and not only at the key. The braced driver is a registered name here,
    // not a library path.
    builder.AddOdbcLink(
        vexlor::mkmdb::OdbcLink{"ZV_SCRIPT",
                                Postgres("ConnSettings=;pqopt=;Debug=0;CommLog=0;A6=;B2=0;B3=0;CX=1c502bb;DRIVER={" +
                                         std::string(kPostgresDriver) + "};SERVER=127.0.0.1;"),
                                Victims()});
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    // Three rows prove that the link really connected and read the server's table, and did not
    // merely escape the refusal.
    EXPECT_EQ(ReadRows(database, "SELECT [n] FROM [ZV_SCRIPT]", {"n"}).size(), 3u);
    ExpectNothingDone();
}

TEST_F(ConnectGuardTest, AMissingSqliteFileIsNotCreated) {
    // The missing file is reached through the data source, through the driver with NoCreat=0, and
    // through a text with two DRIVER attributes. In the last one no file may appear, whichever of
    // the two drivers is taken.
    for (const std::string& connect :
         {"ODBC;DSN=" + std::string(kSqliteSource) + ";Database=" + MissingSqliteFile() + ";",
          "DRIVER={" + std::string(kSqliteDriver) + "};Database=" + MissingSqliteFile() + ";NoCreat=0;",
          "DRIVER={" + std::string(kPostgresDriver) + "};DRIVER={" + std::string(kSqliteDriver) +
              "};Database=" + MissingSqliteFile() + ";"}) {
        const CDaoException error = ReadingTheLinkFails(connect);
        ExpectNothingDone();
        ASSERT_NE(error.m_pErrorInfo, nullptr);
        // Only the code is fixed. The wording and the number of errors stay open, unlike in the
        // refusals above.
        EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3151) << error.m_pErrorInfo->m_strDescription;
    }
}

TEST(ConnectTextRefusalTest, NamesTheOriginAndTheAttributeOnly) {
    // The key is written in lower case but reported as ConnSettings, and neither the password nor
    // the SQL appears in the expected sentence.
    EXPECT_EQ(vexlor::dao::odbc::ConnectTextRefusal("DSN=x;PWD=secret;connsettings={SET x=1}", "the schema file"),
              "The connect text of the schema file sets ConnSettings, which the driver runs as SQL when it connects; "
              "Vexlor does not connect with it.");
    // Nothing to refuse gives nullopt, not an empty string. The semicolon in the braced password
    // splits off a stray piece in the plain reading, which must not count as a refused attribute.
    EXPECT_EQ(vexlor::dao::odbc::ConnectTextRefusal("DSN=x;PWD={a;b};UID=u;Database=/tmp/x.db;", "the schema file"),
              std::nullopt);
}

}  // namespace
