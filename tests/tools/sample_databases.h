#pragma once

#include <string>

#include "tools/mkmdb/jet_writer.h"

namespace writer_test {

// The database every reader test writes: each column type with Nulls and extreme values, texts with
// every Windows-1252 character and all kinds of line ends, Memo values around every storage boundary
// and one of 3 MB, a table whose long values no longer fit in the row, 10,000 rows of varying length,
// an empty table, one without variable columns, one with 80 columns, and links of both kinds.
vexlor::mkmdb::Database SampleDatabase(vexlor::mkmdb::JetVersion version, bool compressText);

// Every byte of Windows-1252 that maps to a character, except the control characters.
std::string PrintableWindows1252();

}  // namespace writer_test
