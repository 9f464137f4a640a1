/*
 * Runs a SELECT and copies each row into the int members a derived class binds. Open executes the
 * statement, collects the bindings through DoFieldExchange, checks them against the result and
 * fetches the first row; MoveNext fetches each further one. Holding a statement handle is what
 * makes a record set open, and while it does, it is registered with its database. Calls that
 * execute or fetch go through Waiting, which applies the query time-out.
 */
#include "platform/odbc/odbc_recordset.h"

#include <sql.h>
#include <sqlext.h>

#include <stdexcept>

#include "platform/odbc/odbc_call_guard.h"
#include "platform/odbc/odbc_connection.h"
#include "platform/odbc/odbc_database.h"
#include "platform/odbc/odbc_exception.h"
#include "platform/odbc/odbc_handle.h"

namespace vexlor::odbc {

static_assert(sizeof(int) == sizeof(SQLINTEGER), "RFX_Int reads columns as SQL_C_SLONG");

namespace {

SQLULEN CursorType(int openType) {
    switch (openType) {
    case CRecordset::snapshot:
        return SQL_CURSOR_STATIC;
    case CRecordset::forwardOnly:
        return SQL_CURSOR_FORWARD_ONLY;
    default:
        throw std::invalid_argument("Unknown record set open type " + std::to_string(openType) + ".");
    }
}

void SetStatementAttribute(const OdbcHandle& statement, SQLINTEGER attribute, SQLULEN value) {
    statement.Check(SQLSetStmtAttr(statement.Get(), attribute, reinterpret_cast<SQLPOINTER>(value), 0));
}

}  // namespace

CRecordset::CRecordset(CDatabase* database) : m_pDatabase(database) {
}

CRecordset::~CRecordset() {
    Close();
}

void CRecordset::Open(int openType, const std::string& sql, unsigned /*options*/) {
    Close();
    const SQLULEN cursorType = CursorType(openType == AFX_DB_USE_DEFAULT_TYPE ? m_nDefaultType : openType);
    // The new statement stays local until the checks below have passed, so an exception before
    // then frees it and leaves the record set closed.
    auto statement = std::make_unique<OdbcHandle>(OdbcHandleType::Statement, &m_pDatabase->Connection().connection);
    SetStatementAttribute(*statement, SQL_ATTR_CURSOR_TYPE, cursorType);
    SetStatementAttribute(*statement, SQL_ATTR_CONCURRENCY, SQL_CONCUR_READ_ONLY);
    SetStatementAttribute(*statement, SQL_ATTR_QUERY_TIMEOUT, m_pDatabase->GetQueryTimeout());

    // SQLExecDirect takes a pointer to non-const characters, hence the copy; SQL_NTS makes it read
    // up to the closing zero.
    std::string text = sql;
    statement->Check(Waiting(
        *statement, [&] { return SQLExecDirect(statement->Get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS); }));

    CFieldExchange fields;
    DoFieldExchange(&fields);
    const auto bound = fields.Bindings().size();
    // A derived class must keep m_nFields in step with its RFX calls, since a difference in either
    // direction raises.
    if (bound != static_cast<std::size_t>(m_nFields)) {
        throw std::logic_error("DoFieldExchange binds " + std::to_string(bound) + " fields, m_nFields says " +
                               std::to_string(m_nFields) + ".");
    }
    SQLSMALLINT columns = 0;
    statement->Check(SQLNumResultCols(statement->Get(), &columns));
    // Two bindings on a three-column result leave the third column unread; on a one-column result
    // they raise 07009.
    if (static_cast<std::size_t>(columns) < bound) {
        throw CDBException::Program("07009", "The query returns fewer columns than the record set binds.");
    }

    m_statement = std::move(statement);
    m_fields = std::move(fields);
    // Registered before the first fetch, so that the Close after a failed one has a registration
    // to undo.
    m_pDatabase->RegisterRecordset(this);
    try {
        Fetch();
    } catch (const CDBException&) {
        Close();
        throw;
    }
}

bool CRecordset::IsOpen() const {
    return m_statement != nullptr;
}

bool CRecordset::IsEOF() const {
    return m_bEOF;
}

void CRecordset::MoveNext() {
    // This also stops a closed record set, whose m_bEOF is true, before Fetch uses the missing
    // statement.
    if (m_bEOF) {
        throw std::logic_error("MoveNext on a record set without a current row.");
    }
    Fetch();
}

void CRecordset::Close() {
    // A second Close does nothing, so the destructor can call it in any state and the database is
    // told only once.
    if (!m_statement) {
        return;
    }
    m_statement.reset();
    m_bEOF = true;
    m_pDatabase->UnregisterRecordset(this);
}

// Binds nothing, which agrees with the initial m_nFields of 0.
void CRecordset::DoFieldExchange(CFieldExchange* /*fieldExchange*/) {
}

template <typename Call>
std::int16_t CRecordset::Waiting(const OdbcHandle& statement, Call&& call) const {
    return GuardedCall(&statement, m_pDatabase->Connection().watchdog, m_pDatabase->GetQueryTimeout(),
                       std::forward<Call>(call));
}

void CRecordset::Fetch() {
    const SQLRETURN result = Waiting(*m_statement, [&] { return SQLFetch(m_statement->Get()); });
    // At the end of the rows the bound members keep the last row's values, so IsEOF has to be
    // asked before they are used.
    if (result == SQL_NO_DATA) {
        m_bEOF = true;
        return;
    }
    m_statement->Check(result);
    m_bEOF = false;
    // ODBC counts columns from 1, so the first binding reads column 1, the second column 2.
    SQLUSMALLINT column = 1;
    for (const auto& binding : m_fields.Bindings()) {
        // Read into a local first: for Null the driver reports only the indicator, and the member
        // then gets 0 rather than the previous row's number.
        SQLINTEGER value = 0;
        SQLLEN indicator = 0;
        m_statement->Check(Waiting(*m_statement, [&] {
            return SQLGetData(m_statement->Get(), column, SQL_C_SLONG, &value, sizeof value, &indicator);
        }));
        ++column;
        *binding.target = indicator == SQL_NULL_DATA ? 0 : value;
    }
}

}  // namespace vexlor::odbc
