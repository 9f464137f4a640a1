/*
 * Runs record sets against live SQLite and PostgreSQL sources and checks what they read and how
 * they fail. Most tests connect the fixture's database through Connect, build a FirstColumnSet on
 * it and call Open, which runs the query and already loads the first row into m_nValue. Expected
 * driver and record set errors go through OpenExpectingFailure, which hands the exception back for
 * inspection. The watchdog test stands apart: it opens connections of its own and waits on them
 * from several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/interrupt_requests.h"
#include "platform/odbc/odbc_database.h"
#include "platform/odbc/odbc_exception.h"
#include "support/odbc_test_helpers.h"
#include "support/odbc_test_sources.h"

using namespace vexlor::framework;
using namespace vexlor::odbc;

namespace {

using namespace odbc_test;

class RecordsetTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from this helper alone, so after a refused connection the calling test
    // still runs on with the failure recorded.
    void Connect(const TestDriver& driver) {
        ASSERT_TRUE(m_database.OpenEx(ConnectStringFor(driver), CDatabase::openReadOnly | CDatabase::noOdbcDialog));
    }

    // Open has already loaded the first row, so the loop copies a value before it moves on. The
    // set is left at its end.
    static std::vector<int> ReadAll(FirstColumnSet& values) {
        std::vector<int> read;
        for (; !values.IsEOF(); values.MoveNext()) {
            read.push_back(values.m_nValue);
        }
        return read;
    }

    // Opens the query and expects a CDBException; returns it.
    CDBException OpenExpectingFailure(FirstColumnSet& values, const std::string& sql) {
        try {
            values.Open(CRecordset::AFX_DB_USE_DEFAULT_TYPE, sql);
        } catch (const CDBException& error) {
            // A failed Open must not leave the set half open.
            EXPECT_FALSE(values.IsOpen());
            return error;
        }
        // ADD_FAILURE records the failure and goes on; FAIL would return without a value, which a
        // function with a result cannot do. The empty exception then makes the caller's own checks
        // fail too.
        ADD_FAILURE() << "Open did not fail for " << sql;
        return CDBException(0, {});
    }

    CDatabase m_database;
};

struct ReadCase {
    TestDriver driver;
    int openType;
};

std::string OpenTypeName(int openType) {
    switch (openType) {
    case CRecordset::snapshot:
        return "Snapshot";
    case CRecordset::forwardOnly:
        return "ForwardOnly";
    default:
        return "Default";
    }
}

// GoogleTest finds this overload by argument type and uses it to name the parameter in messages
// instead of dumping its bytes.
void PrintTo(const ReadCase& read, std::ostream* out) {
    *out << read.driver.label << OpenTypeName(read.openType);
}

class RecordsetReadTest : public RecordsetTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RecordsetReadTest, ReadsEveryRowInOrderThenReachesTheEnd) {
    const auto& [driver, openType] = GetParam();
    Connect(driver);
    FirstColumnSet values(&m_database);
    values.Open(openType,
                "SELECT SCHEMA_VERSION FROM " + std::string(driver.schema) + ".ZV_DTLSYSTEM ORDER BY SCHEMA_VERSION");
    EXPECT_TRUE(values.IsOpen());
    EXPECT_EQ(ReadAll(values), (std::vector<int>{42, 43}));
    // ReadAll stopped at the end, so this is a move past it, which counts as a caller's mistake
    // and not as a database error.
    EXPECT_THROW(values.MoveNext(), std::logic_error);
    values.Close();
    EXPECT_FALSE(values.IsOpen());
}

// The lambda joins driver label and type name into the test's suffix. Suffixes must be unique
// within the suite, so a pair may be listed only once.
INSTANTIATE_TEST_SUITE_P(
    DriversAndTypes, RecordsetReadTest,
    ::testing::Values(ReadCase{kSqlite, CRecordset::AFX_DB_USE_DEFAULT_TYPE}, ReadCase{kSqlite, CRecordset::snapshot},
                      ReadCase{kSqlite, CRecordset::forwardOnly},
                      ReadCase{kPostgres, CRecordset::AFX_DB_USE_DEFAULT_TYPE},
                      ReadCase{kPostgres, CRecordset::snapshot}, ReadCase{kPostgres, CRecordset::forwardOnly}),
    [](const auto& test) { return std::string(test.param.driver.label) + OpenTypeName(test.param.openType); });

class RecordsetDriverTest : public RecordsetTest, public ::testing::WithParamInterface<TestDriver> {};

TEST_P(RecordsetDriverTest, BindsTheFirstColumnWhateverItsName) {
    Connect(GetParam());
    FirstColumnSet values(&m_database);
    // The column's name differs from the "VALUE" that the set binds, and a second column follows,
    // so only binding by position can yield 42.
    values.Open(CRecordset::snapshot, "SELECT SCHEMA_VERSION AS SOMETHING_ELSE, 99 FROM " +
                                          std::string(GetParam().schema) + ".ZV_DTLSYSTEM ORDER BY 1");
    EXPECT_EQ(values.m_nValue, 42);
}

TEST_P(RecordsetDriverTest, NullColumnLeavesZero) {
    Connect(GetParam());
    FirstColumnSet values(&m_database);
    values.Open(CRecordset::snapshot, "SELECT CAST(NULL AS INTEGER)");
    // Tells a row that holds NULL from a result without rows. As m_nValue starts at -1, the 0
    // below proves that Open wrote the field.
    ASSERT_FALSE(values.IsEOF());
    EXPECT_EQ(values.m_nValue, 0);
}

TEST_P(RecordsetDriverTest, MissingTableRaisesTheDriversDiagnostics) {
    Connect(GetParam());
    FirstColumnSet values(&m_database);
    const CDBException error = OpenExpectingFailure(values, "SELECT SCHEMA_VERSION FROM no_such_table");
    EXPECT_EQ(error.m_nRetCode, kOdbcError);
    // Searching backwards from position 0 can match only at the start, so the result 0 means
    // "begins with".
    EXPECT_EQ(error.m_strStateNativeOrigin.rfind("State:", 0), 0u);
    EXPECT_NE(error.m_strError.find("no_such_table"), std::string::npos) << error.m_strError;
}

TEST_P(RecordsetDriverTest, WrongFieldCountIsAProgrammingError) {
    Connect(GetParam());
    // The set declares two fields but its DoFieldExchange binds one. The query does return two
    // columns, so the mismatch lies in the class, hence logic_error and not CDBException.
    FirstColumnSet values(&m_database, 2);
    EXPECT_THROW(values.Open(CRecordset::snapshot, "SELECT 1, 2"), std::logic_error);
    EXPECT_FALSE(values.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Drivers, RecordsetDriverTest, ::testing::Values(kSqlite, kPostgres),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(RecordsetTest, EmptyResultIsAtTheEndAtOnce) {
    Connect(kPostgres);
    FirstColumnSet values(&m_database);
    values.Open(CRecordset::snapshot,
                std::string("SELECT SCHEMA_VERSION FROM ") + kPostgresEmptySchema + ".ZV_DTLSYSTEM");
    EXPECT_TRUE(values.IsOpen());
    EXPECT_TRUE(values.IsEOF());
}

TEST_F(RecordsetTest, ResultWithoutColumnsCannotFillTheBoundField) {
    Connect(kPostgres);
    FirstColumnSet values(&m_database);
    // PostgreSQL accepts a SELECT without columns, so the statement itself succeeds. The error
    // comes from the record set, as the origin and the native code 0 show.
    const CDBException error = OpenExpectingFailure(values, "SELECT");
    EXPECT_EQ(error.m_nRetCode, kOdbcError);
    EXPECT_EQ(error.m_strStateNativeOrigin, "State:07009,Native:0,Origin:[Vexlor]\n");
    EXPECT_EQ(error.m_strError, "The query returns fewer columns than the record set binds.\n");
}

TEST_F(RecordsetTest, QueryTimeOutEndsAQueryThatRunsTooLong) {
    // The limit is set before the connection opens and is far below the 30 seconds of the sleep.
    // State 57014 is PostgreSQL's own code for a cancelled query.
    m_database.SetQueryTimeout(1);
    Connect(kPostgres);
    FirstColumnSet values(&m_database);
    const CDBException error = OpenExpectingFailure(values, "SELECT 1 FROM pg_sleep(30)");
    EXPECT_EQ(error.m_strStateNativeOrigin.rfind("State:57014,", 0), 0u) << error.m_strStateNativeOrigin;
}

// Each connection watches its own calls: waits on two connections at once, without a time-out, are
// both ended by the same request. The request is counted again until both have ended, so that it
// reaches a wait that began late too; a wait it does not reach goes on for a minute.
TEST(RecordsetWatchdogTest, ARequestEndsTheWaitsOnEveryConnection) {
    constexpr std::size_t kConnections = 2;
    std::vector<std::unique_ptr<CDatabase>> databases;
    for (std::size_t i = 0; i < kConnections; ++i) {
        databases.push_back(std::make_unique<CDatabase>());
        databases.back()->SetQueryTimeout(0);
        ASSERT_TRUE(databases.back()->OpenEx(ConnectStringFor(kPostgres), CDatabase::openReadOnly));
    }
    // Sized before the threads start, so each thread writes its own element without a lock and no
    // element moves.
    std::vector<std::string> endings(kConnections);
    std::atomic<std::size_t> ended{0};
    std::vector<std::thread> waits;
    for (std::size_t i = 0; i < kConnections; ++i) {
        waits.emplace_back([&, i] {
            FirstColumnSet values(databases[i].get());
            try {
                values.Open(CRecordset::forwardOnly, "SELECT 1 FROM pg_sleep(60)");
            } catch (const CDBException& error) {
                endings[i] = error.m_strStateNativeOrigin;
            }
            // Counts an Open that returned normally as well; its ending then stays empty and fails
            // the comparison at the end.
            ++ended;
        });
    }
    // Shorter than the 60-second sleep, so a query that simply ran to its end is not mistaken for
    // one that the request ended.
    const auto givingUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ended < kConnections && std::chrono::steady_clock::now() < givingUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        CountInterruptRequest();
    }
    EXPECT_EQ(ended, kConnections) << "a wait went on after the request";
    // The joins come before the endings are read, so every thread has finished writing. They also
    // run after a failed expectation, because destroying a joinable thread would terminate the
    // process.
    for (std::thread& wait : waits) {
        wait.join();
    }
    for (const std::string& ending : endings) {
        EXPECT_EQ(ending, "State:HY008,Native:0,Origin:[Vexlor]\n");
    }
}

// Connect is left out on purpose: the error must come from the record set's side, with state
// 08003, before any driver is involved.
TEST_F(RecordsetTest, OpenOnAClosedDatabaseRaisesConnectionNotOpen) {
    FirstColumnSet values(&m_database);
    const CDBException error = OpenExpectingFailure(values, "SELECT 1");
    EXPECT_EQ(error.m_strStateNativeOrigin, "State:08003,Native:0,Origin:[Vexlor]\n");
}

TEST_F(RecordsetTest, ReopeningRunsTheNewQuery) {
    Connect(kSqlite);
    FirstColumnSet values(&m_database);
    values.Open(CRecordset::snapshot, "SELECT 1");
    // No Close comes in between: the second Open has to replace the first result, so the field
    // changes from 1 to 2.
    values.Open(CRecordset::snapshot, "SELECT 2");
    EXPECT_EQ(values.m_nValue, 2);
}

}  // namespace
