#pragma once

#include <string>

namespace vexlor::database {

// Whether the schema name may be written into the ODBC check's query, where it stands before
// ".ZV_DTLSYSTEM": nothing in it may end the name and start more SQL. Leading and trailing white
// space is kept and passes. Between them stand parts separated by dots, each either unquoted (ASCII
// letters, digits, '_', '$', '#', '@' and bytes from 0x80 on) or quoted as a whole with "...", [...] or
// `...`, inside which the closing character doubled stands for itself. A zero byte never passes. The
// empty name passes; the data source rejects the query itself.
bool IsQueryableSchemaName(const std::string& schemaName);

}  // namespace vexlor::database
