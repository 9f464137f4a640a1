#pragma once

#include <string>
#include <vector>

#include "tools/mkmdb/jet_writer.h"

namespace writer_test {

// What the readers should print for a database, derived from its description alone.

// Lines of dump_mdb.mjs for the database and the given tables (see that script for the format).
std::vector<std::string> ExpectedReaderDump(const vexlor::mkmdb::Database& database,
                                            const std::vector<std::string>& tables);

// The field and row separators the export is asked to use; no test value contains them.
inline constexpr char kFieldSeparator = '\x1f';
inline constexpr char kRowSeparator = '\x1e';
// mdb-export binds values with a 200,000-byte buffer: longer texts come out cut to this many bytes.
inline constexpr std::size_t kExportValueLimit = 199999;

// The rows of mdb-export -H -Q for a table: Null and empty texts both print as nothing.
std::vector<std::string> ExpectedExportRows(const vexlor::mkmdb::Table& table);

// The CREATE TABLE statement mdb-schema prints for a table.
std::string ExpectedSchema(const vexlor::mkmdb::Table& table);

}  // namespace writer_test
