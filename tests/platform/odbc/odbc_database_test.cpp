/*
 * Checks how a CDatabase opens, closes and fails with the SQLite and PostgreSQL drivers. The first
 * suite runs once per driver and follows a connection through its life, including what becomes of
 * the record sets opened on it. Two tests then try to insert through a read-only connection, and
 * the last suite provokes failing connections and compares the texts and records carried by the
 * CDBException. Every open passes the same options, read-only and without a driver dialog.
 */
#include "platform/odbc/odbc_database.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/odbc/odbc_exception.h"
#include "support/odbc_test_helpers.h"
#include "support/odbc_test_sources.h"
#include "support/postgres_test_schema.h"
#include "support/temporary_directory.h"

using namespace vexlor::odbc;

namespace {

using namespace odbc_test;

// Without noOdbcDialog a driver could ask for missing login data and hold up an unattended run,
// while the NoPassword case needs an error instead.
constexpr unsigned kCheckOptions = CDatabase::openReadOnly | CDatabase::noOdbcDialog;

// Connects and expects a CDBException; returns it.
CDBException OpenExpectingFailure(CDatabase& database, const std::string& connect) {
    try {
        database.OpenEx(connect, kCheckOptions);
    } catch (const CDBException& error) {
        // A failed open has to leave the object closed, so this is checked before the exception is
        // handed back.
        EXPECT_FALSE(database.IsOpen());
        return error;
    }
    // FAIL would need a void function, so the failure is recorded and an empty exception returned
    // to satisfy the signature.
    ADD_FAILURE() << "OpenEx did not fail";
    return CDBException(0, {});
}

class CDatabaseTest : public ::testing::TestWithParam<TestDriver> {};

TEST_P(CDatabaseTest, OpensAndClosesThroughTheDriver) {
    CDatabase database;
    ASSERT_TRUE(database.OpenEx(ConnectStringFor(GetParam()), kCheckOptions));
    EXPECT_TRUE(database.IsOpen());
    database.Close();
    EXPECT_FALSE(database.IsOpen());
    // Closing twice is allowed: the second call finds nothing open and must neither throw nor
    // change the state.
    database.Close();
    EXPECT_FALSE(database.IsOpen());
}

TEST_P(CDatabaseTest, OpeningAgainReplacesTheConnection) {
    CDatabase database;
    ASSERT_TRUE(database.OpenEx(ConnectStringFor(GetParam()), kCheckOptions));
    // No Close comes between the two calls; the query below shows that the object is usable after
    // the second one.
    ASSERT_TRUE(database.OpenEx(ConnectStringFor(GetParam()), kCheckOptions));
    FirstColumnSet values(&database);
    values.Open(CRecordset::forwardOnly, "SELECT 7");
    EXPECT_EQ(values.m_nValue, 7);
}

TEST_P(CDatabaseTest, CloseClosesTheRecordSetsOnTheConnection) {
    CDatabase database;
    ASSERT_TRUE(database.OpenEx(ConnectStringFor(GetParam()), kCheckOptions));
    FirstColumnSet values(&database);
    values.Open(CRecordset::snapshot, "SELECT 1");
    ASSERT_TRUE(values.IsOpen());
    database.Close();
    EXPECT_FALSE(values.IsOpen());
    // SELECT 1 gave a row, yet the closed set reports its end, so a loop that runs until IsEOF
    // stops.
    EXPECT_TRUE(values.IsEOF());
}

TEST_P(CDatabaseTest, DestroyingTheDatabaseFirstLeavesTheRecordSetClosed) {
    auto database = std::make_unique<CDatabase>();
    ASSERT_TRUE(database->OpenEx(ConnectStringFor(GetParam()), kCheckOptions));
    FirstColumnSet values(database.get());
    values.Open(CRecordset::snapshot, "SELECT 1");
    // The record set outlives its database from here on. It was given a plain pointer, so it must
    // not touch the database again, neither in IsOpen nor in its own destructor.
    database.reset();
    EXPECT_FALSE(values.IsOpen());
}

// The label becomes the end of the test's name, which GoogleTest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, CDatabaseTest, ::testing::Values(kSqlite, kPostgres),
                         [](const auto& test) { return std::string(test.param.label); });

// A read-only connection refuses to write whatever the driver makes of the access mode: the server's
// session is read-only too. The reader may insert, so only the session stops it.
TEST(ReadOnlySessionTest, PostgresRefusesAnInsert) {
    const OdbcTestSources& sources = OdbcTestSources::Get();
    const PostgresTestSchema schema("CREATE TABLE kept (n INTEGER); INSERT INTO kept VALUES (1);");
    const std::string table = schema.Name() + ".kept";
    sources.RunPostgresAdminSql("GRANT INSERT ON " + table + " TO " + sources.PostgresReader() + ";");
    CDatabase database;
    ASSERT_TRUE(database.OpenEx(ConnectStringFor(kPostgres), kCheckOptions));
    FirstColumnSet insert(&database);
    EXPECT_THROW(insert.Open(CRecordset::forwardOnly, "INSERT INTO " + table + " VALUES (2)"), CDBException);
    // The admin query does not depend on the connection under test, and the comparison covers its
    // whole output, so a second row would show.
    EXPECT_EQ(sources.QueryPostgresAdminSql("SELECT n FROM " + table), "1\n");
}

TEST(ReadOnlySessionTest, SqliteRefusesAnInsert) {
    const test_support::TemporaryDirectory folder;
    const std::string file = folder.FilePath("kept.sqlite");
    BuildSqliteDatabase(file, "CREATE TABLE kept (n INTEGER); INSERT INTO kept VALUES (1);");
    const std::string connect = OdbcTestSources::Get().ConnectString(kSqliteSource, "Database=" + file + ";");
    CDatabase database;
    ASSERT_TRUE(database.OpenEx(connect, kCheckOptions));
    FirstColumnSet insert(&database);
    EXPECT_THROW(insert.Open(CRecordset::forwardOnly, "INSERT INTO kept VALUES (2)"), CDBException);
    // The refused insert must leave the connection usable: another set on the same database still
    // reads, and counts just the row it was built with.
    FirstColumnSet count(&database);
    count.Open(CRecordset::forwardOnly, "SELECT COUNT(*) FROM kept");
    EXPECT_EQ(count.m_nValue, 1);
}

struct ConnectFailure {
    const char* label;
    // A function and not a text, because the parameter list is built while tests are registered,
    // before SetUp has called OdbcTestSources::Get.
    std::string (*connect)();
    const char* stateText;  // the first diagnostic line, or its start
    const char* errorPart;  // a part of the driver's message
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label instead of the
// bytes of the struct.
void PrintTo(const ConnectFailure& failure, std::ostream* out) {
    *out << failure.label;
}

class CDatabaseFailureTest : public ::testing::TestWithParam<ConnectFailure> {
protected:
    void SetUp() override { OdbcTestSources::Get(); }
};

TEST_P(CDatabaseFailureTest, RaisesTheDiagnosticsWithoutTheConnectString) {
    const ConnectFailure& failure = GetParam();
    CDatabase database;
    const std::string connect = failure.connect();
    const CDBException error = OpenExpectingFailure(database, connect);

    EXPECT_EQ(error.m_nRetCode, kOdbcError);
    // Searching backwards from position 0 makes this a prefix test: "State:08001," accepts any
    // native code behind it, while the missing data source pins its whole line.
    EXPECT_EQ(error.m_strStateNativeOrigin.rfind(failure.stateText, 0), 0u) << error.m_strStateNativeOrigin;
    EXPECT_NE(error.m_strError.find(failure.errorPart), std::string::npos) << error.m_strError;
    EXPECT_EQ(error.m_strError.back(), '\n');
    EXPECT_EQ(error.m_strStateNativeOrigin.back(), '\n');
    ASSERT_FALSE(error.m_diagnostics.empty());
    const OdbcDiagnostic& first = error.m_diagnostics.front();
    // Texts and records must agree: state IM002, native code 0 and the origin of the first record
    // give the line "State:IM002,Native:0,Origin:[unixODBC][Driver Manager]".
    EXPECT_EQ(
        error.m_strStateNativeOrigin.rfind(
            "State:" + first.state + ",Native:" + std::to_string(first.native) + ",Origin:" + first.origin + "\n", 0),
        0u);
    EXPECT_EQ(error.m_strError.rfind(first.message + "\n", 0), 0u);
    for (const std::string& text : {error.m_strError, error.m_strStateNativeOrigin}) {
        EXPECT_EQ(text.find(connect), std::string::npos);
        EXPECT_EQ(text.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos);
        // The made-up passwords of some cases differ from PostgresPassword, so the key itself is
        // searched for as well; it would betray a connect string quoted in part.
        EXPECT_EQ(text.find("PWD"), std::string::npos);
    }
}

// An unknown data source already fails in the driver manager, hence IM002. The other three come
// from the PostgreSQL driver with the same state 08001, and only errorPart tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Sources, CDatabaseFailureTest,
    ::testing::Values(
        ConnectFailure{"MissingDataSource",
                       [] { return OdbcTestSources::Get().ConnectString(kMissingSource, "UID=a;PWD=reader-secret;"); },
                       "State:IM002,Native:0,Origin:[unixODBC][Driver Manager]\n",
                       "Data source name not found and no default driver specified\n"},
        ConnectFailure{
            "WrongPassword",
            [] { return OdbcTestSources::Get().ConnectString(kPostgresSource, "UID=vexlor_reader;PWD=wrong;"); },
            "State:08001,", "password authentication failed"},
        ConnectFailure{"NoPassword", [] { return OdbcTestSources::Get().ConnectString(kPostgresSource); },
                       "State:08001,", "no password supplied"},
        ConnectFailure{"ServerDown",
                       [] {
                           // The login is the regular one, so that the server that does not answer
                           // is the only cause of the failure.
                           return OdbcTestSources::Get().ConnectString(kPostgresDownSource,
                                                                       OdbcTestSources::Get().PostgresLogin());
                       },
                       "State:08001,", "Connection refused"}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
