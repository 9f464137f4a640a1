#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/odbc/odbc_column.h"

namespace vexlor::odbc {
class CDatabase;
class OdbcStatement;
}  // namespace vexlor::odbc

namespace vexlor::dao {

// A read-only query on an open CDatabase, prepared once and read forward only. It can run any number
// of times, each run from the first row. Failures raise CDBException.
class OdbcQuery {
public:
    // Prepares the statement with the database's query time-out; the database must stay open while
    // the query lives.
    OdbcQuery(const vexlor::odbc::CDatabase& database, const std::u16string& sql);
    ~OdbcQuery();
    OdbcQuery(const OdbcQuery&) = delete;
    OdbcQuery& operator=(const OdbcQuery&) = delete;

    // The result's columns, known once the statement is prepared.
    const std::vector<vexlor::odbc::OdbcColumn>& Columns() const { return m_columns; }

    // Runs the statement (again), before the first row.
    void Execute();
    // Moves to the next row; false after the last one.
    bool Fetch();
    // A value of the current row by column index (from 0), read as the column's kind; long texts
    // arrive in pieces and are joined. Within a row, columns are read in rising order, each once.
    vexlor::odbc::OdbcValue Read(std::size_t column);
    // A value of the current row as text in a single-byte code page given by its table from Unicode
    // (65,536 bytes): each character the code page cannot hold is its table entry ('?'), a character
    // beyond U+FFFF one '?'; the bytes are those of Read's text so converted, from the driver's own
    // narrow encoding where it is known. False, text untouched, for Null. Read's rules of order apply.
    bool ReadText(std::size_t column, const char* fromUnicode, std::string& text);

private:
    vexlor::odbc::OdbcColumnKind KindOf(std::size_t column) const;

    std::unique_ptr<vexlor::odbc::OdbcStatement> m_statement;
    std::vector<vexlor::odbc::OdbcColumn> m_columns;
};

}  // namespace vexlor::dao
