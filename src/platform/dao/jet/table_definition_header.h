#pragma once

#include <cstdint>

#include "platform/dao/jet/jet_file.h"

namespace vexlor::dao::jet {

// The fields of a table definition's first page that the engine checks itself: the rows the table
// holds and where its two usage maps lie (page << 8 | row).
struct TableDefinitionHeader {
    std::uint32_t rowCount = 0;
    std::uint32_t usageMap = 0;      // the pages the table owns
    std::uint32_t freeSpaceMap = 0;  // those of them with room left
};

// Reads them from the definition page (Jet3: row count at 12, maps at 35 and 39; Jet4: 16, 55 and 59).
TableDefinitionHeader ReadTableDefinitionHeader(const JetFile& file, std::uint32_t definitionPage);

}  // namespace vexlor::dao::jet
