#pragma once

#include <cstdint>
#include <span>

#include "tools/mkmdb/table_layout.h"

namespace vexlor::mkmdb {

struct TableDefinitionFacts {
    std::uint32_t rowCount;
    std::uint32_t usedPagesMap;  // pointer (page << 8 | row) to the map of the table's data pages
    std::uint32_t freePagesMap;  // pointer to the map of its data pages with free space
};

// Fills a table-definition page (type 0x02): header, one entry per column, the column names and the
// end marker 0xFFFF. The table has no indexes. Throws WriterError when the definition needs more than
// one page.
void WriteTableDefinition(std::span<std::uint8_t> page, const JetFormat& format, const TableLayout& layout,
                          const TableDefinitionFacts& facts);

}  // namespace vexlor::mkmdb
