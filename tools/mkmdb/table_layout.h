#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkmdb/jet_format.h"

namespace vexlor::mkmdb {

// Column type codes as table definitions store them (the subset this writer produces).
enum class StoredType : std::uint8_t {
    Integer = 0x03,
    Long = 0x04,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
};

struct ColumnSpec {
    std::string name;
    StoredType type;
    int textLength = 255;  // characters, Text only
};

// A column as the table definition and the rows lay it out.
struct ColumnLayout {
    std::string name;
    StoredType type;
    std::uint16_t number;  // position in the table, also its bit in the null mask
    bool fixed;            // fixed-length columns sit in the fixed area at fixedOffset
    std::uint16_t fixedOffset;
    std::uint16_t variableIndex;  // position among the variable-length columns
    std::uint16_t length;         // bytes (Text: per character 1 in Jet3, 2 in Jet4); 0 for Memo and OLE
    bool compressedText;          // Jet4 Text and Memo values may use the FF FE compression

    bool IsLongValue() const { return type == StoredType::Memo || type == StoredType::Ole; }
};

struct TableLayout {
    std::string name;
    bool systemTable;
    std::vector<ColumnLayout> columns;
    std::uint16_t variableCount;
    std::uint16_t fixedSize;
};

// Numbers the columns in the given order; fixed-length ones take consecutive places in the fixed area.
TableLayout MakeTableLayout(const JetFormat& format, const std::string& name, bool systemTable,
                            const std::vector<ColumnSpec>& columns, bool compressText);

}  // namespace vexlor::mkmdb
