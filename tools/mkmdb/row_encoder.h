#pragma once

#include <optional>
#include <vector>

#include "tools/mkmdb/table_layout.h"

namespace vexlor::mkmdb {

// One column's content in a row: Null, or its stored bytes (a fixed column's exact size; for Memo and
// OLE the 12-byte field with any inline data).
using FieldBytes = std::optional<Bytes>;

// Assembles a row: column count, fixed area, variable data, the variable-column offsets (stored
// reversed, with the end-of-data offset), their count and the null mask (bit set = not Null). Jet3
// offsets are one byte wide, so a jump table names the first offset past each 256-byte boundary.
Bytes EncodeRow(const JetFormat& format, const TableLayout& layout, const std::vector<FieldBytes>& fields);

}  // namespace vexlor::mkmdb
