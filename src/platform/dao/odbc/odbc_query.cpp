/*
 * Wraps one prepared statement and remembers its columns, so that each read can tell the statement
 * which kind of value to fetch. Execute comes before Fetch, and Fetch before reading a value.
 */
#include "platform/dao/odbc/odbc_query.h"

#include <stdexcept>

#include "platform/odbc/odbc_statement.h"

namespace vexlor::dao {

using vexlor::odbc::CDatabase;
using vexlor::odbc::OdbcColumnKind;
using vexlor::odbc::OdbcStatement;
using vexlor::odbc::OdbcValue;

OdbcQuery::OdbcQuery(const CDatabase& database, const std::u16string& sql)
    : m_statement(std::make_unique<OdbcStatement>(database)) {
    m_statement->Prepare(sql);
    m_columns = m_statement->DescribeColumns();
}

// Defined here because the header only declares OdbcStatement, and unique_ptr needs the complete
// type to delete it.
OdbcQuery::~OdbcQuery() = default;

void OdbcQuery::Execute() {
    m_statement->Execute();
}

bool OdbcQuery::Fetch() {
    return m_statement->Fetch();
}

OdbcValue OdbcQuery::Read(std::size_t column) {
    return m_statement->Read(column, KindOf(column));
}

bool OdbcQuery::ReadText(std::size_t column, const char* fromUnicode, std::string& text) {
    return m_statement->ReadSingleByte(column, KindOf(column), fromUnicode, text);
}

OdbcColumnKind OdbcQuery::KindOf(std::size_t column) const {
    // Guards the unchecked index below: with three columns, 0 to 2 pass and 3 throws.
    if (column >= m_columns.size()) {
        throw std::out_of_range("The query has no column " + std::to_string(column) + ".");
    }
    return m_columns[column].kind;
}

}  // namespace vexlor::dao
