/*
 * Reads the row count and both usage-map pointers of a table definition with one partial page
 * read. Its length, usageMapOffset + 8, just covers the two four-byte pointers: 43 bytes for Jet3,
 * 63 otherwise.
 */
#include "platform/dao/jet/table_definition_header.h"

#include <vector>

namespace vexlor::dao::jet {

TableDefinitionHeader ReadTableDefinitionHeader(const JetFile& file, std::uint32_t definitionPage) {
    const bool jet3 = file.Header().version == JetVersion::Jet3;
    const std::size_t rowCountOffset = jet3 ? 12 : 16;
    const std::size_t usageMapOffset = jet3 ? 35 : 55;
    std::vector<std::uint8_t> bytes;
    file.ReadBytes(definitionPage, 0, usageMapOffset + 8, bytes);
    return TableDefinitionHeader{ReadU32(bytes, rowCountOffset), ReadU32(bytes, usageMapOffset),
                                 ReadU32(bytes, usageMapOffset + 4)};
}

}  // namespace vexlor::dao::jet
