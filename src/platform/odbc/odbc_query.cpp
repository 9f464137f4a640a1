/*
 * Prepares a query and keeps its column descriptions, so that each read can hand the column's kind
 * to the statement that makes the driver calls.
 */
#include "platform/odbc/odbc_query.h"

#include <stdexcept>

#include "platform/odbc/odbc_statement.h"

OdbcQuery::OdbcQuery(const CDatabase& database, const std::u16string& sql)
    : m_statement(std::make_unique<OdbcStatement>(database)) {
    m_statement->Prepare(sql);
    m_columns = m_statement->DescribeColumns();
}

OdbcQuery::~OdbcQuery() = default;

void OdbcQuery::Execute() {
    m_statement->Execute();
}

bool OdbcQuery::Fetch() {
    return m_statement->Fetch();
}

OdbcValue OdbcQuery::Read(std::size_t column) {
    // With three columns, 0 to 2 pass and 3 raises before m_columns is indexed.
    if (column >= m_columns.size()) {
        throw std::out_of_range("The query has no column " + std::to_string(column) + ".");
    }
    return m_statement->Read(column, m_columns[column].kind);
}
