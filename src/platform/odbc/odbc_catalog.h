#pragma once

#include <string>
#include <vector>

class CDatabase;

// A table or view of a data source, with the names spelt as the data source spells them.
struct OdbcTableName {
    std::u16string schema;  // empty where the data source has no schemas
    std::u16string name;
};

// The tables and views of the open database's data source. Raises CDBException.
std::vector<OdbcTableName> ListTables(const CDatabase& database);

// A dotted name (schema.table, or a bare table) with each part put between the driver's quote
// characters and a quote character inside a part doubled; unchanged when the quote character is a space.
std::u16string QuotedName(const std::u16string& dottedName, char quote);
