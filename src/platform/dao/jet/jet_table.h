#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/core/table_source.h"
#include "platform/dao/jet/jet_values.h"
#include "platform/dao/jet/mdb_library.h"

namespace vexlor::dao::jet {

// A table stored in a Jet file, read through the library row by row.
class JetTable final : public TableSource {
public:
    // Reads the table's definition; throws the file's damage error when it is not sound.
    JetTable(std::string name, std::uint32_t definitionPage, std::shared_ptr<const MdbDatabase> database,
             const std::shared_ptr<const JetTextDecoder>& text);

    const std::string& Name() const override { return m_name; }
    const std::vector<SourceColumn>& Columns() const override { return m_columns; }
    std::unique_ptr<RowStream> Scan(const std::vector<std::size_t>& columns) override;

private:
    std::string m_name;
    std::uint32_t m_definitionPage;
    std::shared_ptr<const MdbDatabase> m_database;
    std::shared_ptr<const JetValueDecoder> m_decoder;
    std::vector<SourceColumn> m_columns;
};

}  // namespace vexlor::dao::jet
