/*
 * Lays out a table's definition on a single page for either file format. The column names are
 * encoded first, because their total size decides whether the definition fits, and that is settled
 * before any byte of the page is written. The header, the column entries, the names and the end
 * marker then follow at offsets taken from the format. Row count and map pointers are copied from
 * the facts, so they must be final by the time of the call. Bytes that are not set keep what the
 * page held, so it should arrive zero-filled.
 */
#include "tools/mkmdb/table_definition.h"

#include "tools/mkmdb/byte_order.h"
#include "tools/mkmdb/text_encoding.h"

namespace vexlor::mkmdb {

namespace {

constexpr std::uint8_t kDefinitionPageType = 0x02;
constexpr std::uint8_t kUserTable = 0x4E;
constexpr std::uint8_t kSystemTable = 0x53;
constexpr std::uint8_t kFixedLength = 0x01;
constexpr std::uint8_t kMayBeNull = 0x02;
constexpr std::uint8_t kCompressedUnicode = 0x01;
constexpr std::uint32_t kGeneralSortOrder = 0x0409;
constexpr std::uint32_t kCodePage1252 = 1252;
constexpr std::uint32_t kEndMarker = 0xFFFF;

// Offsets of the header fields.
struct DefinitionOffsets {
    // The two tables below fill these members by position, so a change of order here must be made
    // there too.
    std::size_t rowCount, tableType, maxColumns, variableColumns, columns, indexes, realIndexes, usedPagesMap,
        freePagesMap, firstColumn;
};
constexpr DefinitionOffsets kJet3Offsets{12, 20, 21, 23, 25, 27, 31, 35, 39, 43};
constexpr DefinitionOffsets kJet4Offsets{16, 40, 41, 43, 45, 47, 51, 55, 59, 63};

// A fixed column gets 0x03 and a variable one 0x02; every column is marked as able to hold Null.
std::uint8_t ColumnFlags(const ColumnLayout& column) {
    return static_cast<std::uint8_t>(kMayBeNull | (column.fixed ? kFixedLength : 0));
}

// Writes offsets 0 to 17 without gaps, so the entry must span at least 18 bytes. The column number
// goes in twice, at 1 and at 5.
void WriteJet3Column(std::span<std::uint8_t> entry, const ColumnLayout& column) {
    PutU8(entry, 0, static_cast<std::uint8_t>(column.type));
    PutU16(entry, 1, column.number);
    PutU16(entry, 3, column.variableIndex);
    PutU16(entry, 5, column.number);
    // Access 97 writes 0x0001, the sort order and the code page into every column entry.
    PutU16(entry, 7, 0x0001);
    PutU16(entry, 9, kGeneralSortOrder);
    PutU16(entry, 11, kCodePage1252);
    PutU8(entry, 13, ColumnFlags(column));
    PutU16(entry, 14, column.fixedOffset);
    PutU16(entry, 16, column.length);
}

// Holds much the same facts as the Jet3 entry at other offsets, without the code page but with a
// flag for compressed text. The last field ends at byte 25, and the gaps between fields are left
// untouched.
void WriteJet4Column(std::span<std::uint8_t> entry, const ColumnLayout& column) {
    PutU8(entry, 0, static_cast<std::uint8_t>(column.type));
    PutU16(entry, 5, column.number);
    PutU16(entry, 7, column.variableIndex);
    PutU16(entry, 9, column.number);
    PutU16(entry, 11, kGeneralSortOrder);
    PutU8(entry, 15, ColumnFlags(column));
    PutU8(entry, 16, column.compressedText ? kCompressedUnicode : 0);
    PutU16(entry, 21, column.fixedOffset);
    PutU16(entry, 23, column.length);
}

}  // namespace

void WriteTableDefinition(std::span<std::uint8_t> page, const JetFormat& format, const TableLayout& layout,
                          const TableDefinitionFacts& facts) {
    const DefinitionOffsets& at = format.IsJet3() ? kJet3Offsets : kJet4Offsets;
    Bytes names;
    for (const ColumnLayout& column : layout.columns) {
        const Bytes name = EncodeName(format, column.name);
        // The length is in encoded bytes, not characters, and must stay below 256. Jet3 stores it
        // in one byte; the zero added for Jet4 is the high byte of a two-byte length.
        names.push_back(static_cast<std::uint8_t>(name.size()));
        if (!format.IsJet3()) {
            names.push_back(0);
        }
        names.insert(names.end(), name.begin(), name.end());
    }
    // Three Jet3 columns with entries of 18 bytes would put the names at 43 + 3 * 18 = 97.
    const std::size_t namesStart = at.firstColumn + layout.columns.size() * format.columnEntrySize;
    // The extra two bytes are the end marker.
    const std::size_t length = namesStart + names.size() + 2;
    if (length > format.pageSize) {
        throw WriterError("table " + layout.name + ": the definition does not fit on one page");
    }

    PutU8(page, 0, kDefinitionPageType);
    PutU8(page, 1, 0x01);
    if (format.IsJet3()) {
        PutU8(page, 2, 'V');
        PutU8(page, 3, 'C');
    } else {
        PutU16(page, 2, static_cast<std::uint32_t>(format.pageSize - length - 8));
        PutU8(page, 24, 0x01);  // Access sets this flag in every Jet4 definition (autonumbers work)
    }
    PutU32(page, 8, static_cast<std::uint32_t>(length));
    PutU32(page, at.rowCount, facts.rowCount);
    PutU8(page, at.tableType, layout.systemTable ? kSystemTable : kUserTable);
    PutU16(page, at.maxColumns, static_cast<std::uint32_t>(layout.columns.size()));
    PutU16(page, at.variableColumns, layout.variableCount);
    PutU16(page, at.columns, static_cast<std::uint32_t>(layout.columns.size()));
    // With no indexes counted, the column entries can start right behind the header, where
    // firstColumn points.
    PutU32(page, at.indexes, 0);
    PutU32(page, at.realIndexes, 0);
    PutU32(page, at.usedPagesMap, facts.usedPagesMap);
    PutU32(page, at.freePagesMap, facts.freePagesMap);
    for (const ColumnLayout& column : layout.columns) {
        const auto entry =
            page.subspan(at.firstColumn + column.number * format.columnEntrySize, format.columnEntrySize);
        if (format.IsJet3()) {
            WriteJet3Column(entry, column);
        } else {
            WriteJet4Column(entry, column);
        }
    }
    PutBytes(page, namesStart, names);
    PutU16(page, namesStart + names.size(), kEndMarker);
}

}  // namespace vexlor::mkmdb
