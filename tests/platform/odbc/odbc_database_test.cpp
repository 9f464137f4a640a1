#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/framework/settings.h"
#include "platform/odbc/odbc_database.h"
#include "platform/odbc/odbc_exception.h"
#include "platform/odbc/odbc_test_recordset.h"
#include "platform/odbc/odbc_test_sources.h"

namespace {

using namespace odbc_test;

constexpr unsigned kCheckOptions = CDatabase::openReadOnly | CDatabase::noOdbcDialog;

std::string SqliteConnect() {
    return OdbcTestSources::ConnectString(kSqliteSource, "NoCreat=1;");
}

std::string PostgresConnect() {
    return OdbcTestSources::ConnectString(kPostgresSource, OdbcTestSources::Get().PostgresLogin() + ";");
}

// Connects and expects a CDBException; returns it.
CDBException OpenExpectingFailure(CDatabase& database, const std::string& connect) {
    try {
        database.OpenEx(connect, kCheckOptions);
    } catch (const CDBException& error) {
        EXPECT_FALSE(database.IsOpen());
        return error;
    }
    ADD_FAILURE() << "OpenEx did not fail";
    return CDBException(0, "", "");
}

class CDatabaseTest : public ::testing::TestWithParam<std::string (*)()> {
protected:
    void SetUp() override { OdbcTestSources::Get(); }
};

TEST_P(CDatabaseTest, OpensAndClosesThroughTheDriver) {
    CDatabase database;
    ASSERT_TRUE(database.OpenEx(GetParam()(), kCheckOptions));
    EXPECT_TRUE(database.IsOpen());
    database.Close();
    EXPECT_FALSE(database.IsOpen());
    database.Close();
    EXPECT_FALSE(database.IsOpen());
}

TEST_P(CDatabaseTest, OpeningAgainReplacesTheConnection) {
    CDatabase database;
    ASSERT_TRUE(database.OpenEx(GetParam()(), kCheckOptions));
    ASSERT_TRUE(database.OpenEx(GetParam()(), kCheckOptions));
    FirstColumnSet values(&database);
    values.Open(CRecordset::forwardOnly, "SELECT 7");
    EXPECT_EQ(values.m_nValue, 7);
}

TEST_P(CDatabaseTest, CloseClosesTheRecordSetsOnTheConnection) {
    CDatabase database;
    ASSERT_TRUE(database.OpenEx(GetParam()(), kCheckOptions));
    FirstColumnSet values(&database);
    values.Open(CRecordset::snapshot, "SELECT 1");
    ASSERT_TRUE(values.IsOpen());
    database.Close();
    EXPECT_FALSE(values.IsOpen());
    EXPECT_TRUE(values.IsEOF());
}

TEST_P(CDatabaseTest, DestroyingTheDatabaseFirstLeavesTheRecordSetClosed) {
    auto database = std::make_unique<CDatabase>();
    ASSERT_TRUE(database->OpenEx(GetParam()(), kCheckOptions));
    FirstColumnSet values(database.get());
    values.Open(CRecordset::snapshot, "SELECT 1");
    database.reset();
    EXPECT_FALSE(values.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Drivers, CDatabaseTest, ::testing::Values(&SqliteConnect, &PostgresConnect),
                         [](const auto& info) { return info.index == 0 ? "Sqlite" : "Postgres"; });

struct ConnectFailure {
    const char* label;
    std::string (*connect)();
    const char* stateText;  // the first diagnostic line, or its start
    const char* errorPart;  // a part of the driver's message
};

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
    EXPECT_EQ(error.m_strStateNativeOrigin.rfind(failure.stateText, 0), 0u) << error.m_strStateNativeOrigin;
    EXPECT_NE(error.m_strError.find(failure.errorPart), std::string::npos) << error.m_strError;
    EXPECT_EQ(error.m_strError.back(), '\n');
    EXPECT_EQ(error.m_strStateNativeOrigin.back(), '\n');
    for (const std::string& text : {error.m_strError, error.m_strStateNativeOrigin}) {
        EXPECT_EQ(text.find(connect), std::string::npos);
        EXPECT_EQ(text.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos);
        EXPECT_EQ(text.find("PWD"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CDatabaseFailureTest,
    ::testing::Values(
        ConnectFailure{"MissingDataSource",
                       [] { return OdbcTestSources::ConnectString(kMissingSource, "UID=a;PWD=reader-secret;"); },
                       "State:IM002,Native:0,Origin:[unixODBC][Driver Manager]\n",
                       "Data source name not found and no default driver specified\n"},
        ConnectFailure{"WrongPassword",
                       [] { return OdbcTestSources::ConnectString(kPostgresSource, "UID=vexlor_reader;PWD=wrong;"); },
                       "State:08001,", "password authentication failed"},
        ConnectFailure{"NoPassword", [] { return OdbcTestSources::ConnectString(kPostgresSource); },
                       "State:08001,", "no password supplied"},
        ConnectFailure{"ServerDown",
                       [] {
                           return OdbcTestSources::ConnectString(kPostgresDownSource,
                                                                 OdbcTestSources::Get().PostgresLogin());
                       },
                       "State:08001,", "Connection refused"}),
    [](const auto& info) { return std::string(info.param.label); });

class CDatabaseTimeoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        OdbcTestSources::Get();
        m_previous = CurrentSettings();
    }
    void TearDown() override { InstallSettings(m_previous); }

    Settings m_previous;
};

// The login time-out comes from the settings; a silent server must not keep the program waiting
// for the default 15 seconds, let alone for ever.
TEST_F(CDatabaseTimeoutTest, ServerThatNeverAnswersEndsWithTheLoginTimeoutSetting) {
    Settings shortWait = m_previous;
    shortWait.odbcLoginTimeoutSeconds = 2;
    InstallSettings(shortWait);

    CDatabase database;
    const auto start = std::chrono::steady_clock::now();
    const CDBException error = OpenExpectingFailure(
        database, OdbcTestSources::ConnectString(kSilentServerSource, OdbcTestSources::Get().PostgresLogin()));
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(error.m_strStateNativeOrigin.rfind("State:08001,", 0), 0u) << error.m_strStateNativeOrigin;
    EXPECT_NE(error.m_strError.find("timeout expired"), std::string::npos) << error.m_strError;
    EXPECT_LT(waited, std::chrono::seconds(15));
}

}  // namespace
