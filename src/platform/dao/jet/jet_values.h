#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/dao/core/cell.h"
#include "platform/dao/core/table_source.h"
#include "platform/dao/jet/jet_file.h"
#include "platform/dao/jet/jet_text.h"
#include "platform/dao/jet/long_value.h"
#include "platform/dao/jet/mdb_library.h"

namespace vexlor::dao::jet {

// How the engine sees a stored column type: Text, Memo, Long (Long, Complex), Integer (Integer, Byte,
// and Boolean as -1 or 0), or Other, shown as text: Money and Numeric as decimals, Single and Double
// as numbers, Date/Time as "YYYY-MM-DD hh:mm:ss", GUID in braces, Binary and OLE as their bytes.
ColumnKind KindOfJetType(int jetType);

// Turns the fields of the current row of one table into cells.
class JetValueDecoder {
public:
    // table names the table in the damage errors of its long values.
    JetValueDecoder(std::shared_ptr<const JetFile> file, std::shared_ptr<const JetTextDecoder> text,
                    const std::string& table);

    // The cell of one field; page is the current page of the reader, pageNumber its number.
    Cell Decode(const MdbColumnDefinition& column, const FieldLocation& field, std::span<const std::uint8_t> page,
                std::uint32_t pageNumber) const;

private:
    std::shared_ptr<const JetFile> m_file;
    std::shared_ptr<const JetTextDecoder> m_text;
    std::string m_table;
    std::shared_ptr<const JetLongValues> m_memos;
    std::shared_ptr<const JetLongValues> m_oleObjects;
};

}  // namespace vexlor::dao::jet
