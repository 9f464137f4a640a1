#pragma once

#include "tools/mkmdb/jet_writer.h"

namespace vexlor::mkmdb {

// Throws WriterError unless every table, link and column name has 1 to 64 characters and is unique:
// tables and links among themselves (MSysObjects is taken), columns within their table. Jet compares
// names without regard to case.
void CheckNames(const Database& database);

}  // namespace vexlor::mkmdb
