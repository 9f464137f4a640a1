/*
 * Opens and closes connections to a data source and keeps track of the record sets open on them.
 * OpenEx builds a separate OdbcConnection, connects it, learns the driver's traits and only then
 * stores it, so a failed connect leaves the object closed. A read-only open then runs one more
 * statement on servers that have one. Close goes the other way: record sets first, then the
 * disconnect under the watchdog.
 */
#include "platform/odbc/odbc_database.h"

#include <sql.h>
#include <sqlext.h>

#include "platform/odbc/odbc_call_guard.h"
#include "platform/odbc/odbc_connection.h"
#include "platform/odbc/odbc_exception.h"
#include "platform/odbc/odbc_recordset.h"
#include "platform/odbc/odbc_statement.h"

namespace vexlor::odbc {

namespace {

// Returns the same handle so that the version can be set inside a constructor's initializer.
const OdbcHandle& AskForOdbc3(const OdbcHandle& environment) {
    environment.Check(
        SQLSetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    return environment;
}

void SetConnectionAttribute(const OdbcHandle& connection, SQLINTEGER attribute, SQLULEN value) {
    connection.Check(SQLSetConnectAttr(connection.Get(), attribute, reinterpret_cast<SQLPOINTER>(value), 0));
}

// A driver that cannot tell its quote character is taken to quote none.
char IdentifierQuoteChar(const OdbcHandle& connection) {
    // Only the first byte of the driver's answer is used as the quote character.
    SQLCHAR quote[8] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN result = SQLGetInfo(connection.Get(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length);
    return SQL_SUCCEEDED(result) && length >= 1 ? static_cast<char>(quote[0]) : ' ';
}

// A driver that cannot answer gives an empty text instead of an exception, so the connect still
// succeeds.
std::string InfoText(const OdbcHandle& connection, SQLUSMALLINT info) {
    SQLCHAR text[256] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN result = SQLGetInfo(connection.Get(), info, text, sizeof text, &length);
    return SQL_SUCCEEDED(result) ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// The statement that makes the rest of a session read-only on the servers that have one. The access
// mode only asks the driver, and neither psqlODBC nor SQLite's driver refuses a write for it.
std::u16string SessionReadOnlyStatement(const std::string& dbmsName) {
    if (dbmsName == "PostgreSQL") {
        return u"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY";
    }
    if (dbmsName == "SQLite") {
        return u"PRAGMA query_only = 1";
    }
    return {};
}

}  // namespace

// ODBC wants the version chosen before a connection handle is allocated on the environment. The
// environment member is declared first, so it exists by the time AskForOdbc3 sets its version, and
// the connection handle is made after that.
OdbcConnection::OdbcConnection()
    : environment(OdbcHandleType::Environment, nullptr),
      connection(OdbcHandleType::Connection, &AskForOdbc3(environment)) {
}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() {
    // An exception leaving a destructor would end the program.
    try {
        Close();
    } catch (const CDBException&) {
        // The connection is released even when the driver reports a failed disconnect.
    }
}

bool CDatabase::OpenEx(const std::string& connect, unsigned options) {
    Close();
    auto connection = std::make_unique<OdbcConnection>();
    const OdbcHandle& handle = connection->connection;
    // These must be set before SQLDriverConnect, since the login time-out governs the connect
    // itself.
    SetConnectionAttribute(handle, SQL_ATTR_LOGIN_TIMEOUT, m_dwLoginTimeout);
    SetConnectionAttribute(handle, SQL_ATTR_CONNECTION_TIMEOUT, m_dwQueryTimeout);
    if ((options & openReadOnly) != 0) {
        SetConnectionAttribute(handle, SQL_ATTR_ACCESS_MODE, SQL_MODE_READ_ONLY);
    }
    // SQLDriverConnect takes a pointer to non-const characters, so it gets a copy of the caller's
    // string.
    std::string text = connect;
    // Taken right before the connect, so that the difference to the list taken after it holds the
    // sockets the driver opened.
    const auto socketsBefore = ConnectionSockets::Open();
    const SQLRETURN result = SQLDriverConnect(handle.Get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                              nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (result == SQL_NO_DATA) {
        return false;
    }
    handle.Check(result);
    connection->sockets = ConnectionSockets(socketsBefore, ConnectionSockets::Open());
    m_chIDQuoteChar = IdentifierQuoteChar(handle);
    m_strDriverName = InfoText(handle, SQL_DRIVER_NAME);
    const std::string dbmsName = InfoText(handle, SQL_DBMS_NAME);
    // Must come before MakeSessionReadOnly, whose Close on failure acts only on a stored
    // connection. An exception before this line releases the local connection and leaves IsOpen
    // false.
    m_connection = std::move(connection);
    if ((options & openReadOnly) != 0) {
        MakeSessionReadOnly(dbmsName);
    }
    return true;
}

void CDatabase::MakeSessionReadOnly(const std::string& dbmsName) {
    const std::u16string statement = SessionReadOnlyStatement(dbmsName);
    if (statement.empty()) {
        return;
    }
    try {
        OdbcStatement session(*this);
        session.Prepare(statement);
        session.Execute();
    } catch (const CDBException&) {
        // The statement object is already destroyed here by unwinding, so it is gone before the
        // disconnect.
        try {
            Close();
        } catch (const CDBException&) {
            // The failure to make the session read-only is the one reported.
        }
        // The inner handler has finished, so this rethrows the statement's exception, not one from
        // Close.
        throw;
    }
}

bool CDatabase::IsOpen() const {
    return m_connection != nullptr;
}

void CDatabase::Close() {
    if (!m_connection) {
        return;
    }
    // The loop walks a copy, so a record set may unregister itself during its Close without
    // invalidating the iteration.
    for (CRecordset* recordset : std::vector<CRecordset*>(m_openRecordsets)) {
        recordset->Close();
    }
    // Moving the connection into a local makes IsOpen false at once and releases the handles on
    // leaving, even when the guarded call or the check below throws.
    const auto connection = std::move(m_connection);
    // There is no statement to cancel for a disconnect, hence the null.
    const SQLRETURN result = GuardedCall(nullptr, connection->watchdog, m_dwQueryTimeout,
                                         [&] { return SQLDisconnect(connection->connection.Get()); });
    connection->connection.Check(result);
}

OdbcConnection& CDatabase::Connection() const {
    if (!m_connection) {
        throw CDBException::Program("08003", "The connection to the data source is not open.");
    }
    return *m_connection;
}

void CDatabase::RegisterRecordset(CRecordset* recordset) {
    m_openRecordsets.push_back(recordset);
}

// Removing a record set that is not in the list does nothing.
void CDatabase::UnregisterRecordset(CRecordset* recordset) {
    std::erase(m_openRecordsets, recordset);
}

}  // namespace vexlor::odbc
