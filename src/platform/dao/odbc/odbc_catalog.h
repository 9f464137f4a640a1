#pragma once

#include <string>
#include <vector>

namespace vexlor::odbc {
class CDatabase;
}  // namespace vexlor::odbc

namespace vexlor::dao {

// A table or view of a data source, with the names spelt as the data source spells them.
struct OdbcTableName {
    std::u16string schema;  // empty where the data source has no schemas
    std::u16string name;
};

// The tables and views of the open database's data source. Raises CDBException.
std::vector<OdbcTableName> ListTables(const vexlor::odbc::CDatabase& database);

// An identifier between the driver's quote characters, a quote character inside it doubled; unchanged
// when the quote character is a space (the driver quotes none).
std::u16string QuotedIdentifier(const std::u16string& identifier, char quote);
// A dotted name (schema.table, or a bare table) with each part quoted.
std::u16string QuotedName(const std::u16string& dottedName, char quote);

}  // namespace vexlor::dao
