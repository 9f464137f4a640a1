/*
 * Turns an ordered list of column specifications into the positions at which a table's rows hold
 * their values. MakeTableLayout walks the columns once, and the running totals in the TableLayout
 * double as counters: each column takes its place from them before they advance. A non-zero
 * FixedSize puts a column in the fixed area, and zero makes it variable-length. DeclaredLength
 * supplies the length and rejects bad Text lengths on the way.
 */
#include "tools/mkmdb/table_layout.h"

namespace vexlor::mkmdb {

namespace {

// Bytes of a fixed-length type; 0 for the variable-length ones.
std::uint16_t FixedSize(StoredType type) {
    switch (type) {
    case StoredType::Integer:
        return 2;
    case StoredType::Long:
        return 4;
    case StoredType::DateTime:
        return 8;
    case StoredType::Binary:
    case StoredType::Text:
    case StoredType::Ole:
    case StoredType::Memo:
        break;
    }
    return 0;
}

// The range check comes before the cast, so a negative or oversized length throws instead of
// wrapping. A Text of 50 characters gives 50 in Jet3 and 100 otherwise.
std::uint16_t DeclaredLength(const JetFormat& format, const ColumnSpec& spec) {
    switch (spec.type) {
    case StoredType::Text:
        if (spec.textLength < 1 || spec.textLength > 255) {
            throw WriterError("column " + spec.name + ": a Text length must be 1 to 255 characters");
        }
        return static_cast<std::uint16_t>(format.IsJet3() ? spec.textLength : 2 * spec.textLength);
    case StoredType::Binary:
        return 255;
    case StoredType::Ole:
    case StoredType::Memo:
        return 0;
    case StoredType::Integer:
    case StoredType::Long:
    case StoredType::DateTime:
        break;
    }
    return FixedSize(spec.type);
}

}  // namespace

TableLayout MakeTableLayout(const JetFormat& format, const std::string& name, bool systemTable,
                            const std::vector<ColumnSpec>& columns, bool compressText) {
    if (columns.empty() || columns.size() > 255) {
        throw WriterError("table " + name + ": a table needs 1 to 255 columns");
    }
    TableLayout layout{name, systemTable, {}, 0, 0};
    for (const ColumnSpec& spec : columns) {
        const std::uint16_t fixedSize = FixedSize(spec.type);
        const bool isText = spec.type == StoredType::Text || spec.type == StoredType::Memo;
        ColumnLayout column{spec.name,
                            spec.type,
                            static_cast<std::uint16_t>(layout.columns.size()),
                            fixedSize != 0,
                            0,
                            0,
                            DeclaredLength(format, spec),
                            isText && compressText && !format.IsJet3()};
        // The field that does not apply stays 0, which is also a valid position, so test `fixed`
        // before using either. Long, Text, DateTime gives offsets 0 and 4 to the fixed columns,
        // index 0 to the Text, and ends with fixedSize 12 and variableCount 1.
        if (column.fixed) {
            column.fixedOffset = layout.fixedSize;
            layout.fixedSize = static_cast<std::uint16_t>(layout.fixedSize + fixedSize);
        } else {
            column.variableIndex = layout.variableCount++;
        }
        layout.columns.push_back(column);
    }
    return layout;
}

}  // namespace vexlor::mkmdb
