#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/core/table_source.h"
#include "platform/dao/text/code_page.h"
#include "platform/odbc/odbc_database.h"

namespace vexlor::dao::odbc {

// A table of an ODBC data source. Each scan runs a query of its own that selects only the asked
// columns; two tables on the same connection are joined by the data source. Texts arrive in the
// engine's code page, '?' for what it cannot hold; long texts beyond a few hundred bytes wait in a
// temporary file until they are asked for, so results hold no long texts in memory.
class OdbcTable final : public TableSource {
public:
    // Prepares "SELECT * FROM" the table once to learn the columns; throws EngineError 3146 when the
    // data source refuses it (for example because it has no such table).
    OdbcTable(std::shared_ptr<const vexlor::odbc::CDatabase> database, std::string name, std::u16string quotedName,
              std::shared_ptr<const CodePage> codePage);

    const std::string& Name() const override { return m_name; }
    const std::vector<SourceColumn>& Columns() const override { return m_columns; }
    std::unique_ptr<RowStream> Scan(const std::vector<std::size_t>& columns) override;
    std::unique_ptr<RowStream> ScanJoined(const std::vector<std::size_t>& columns, TableSource& other,
                                          const std::vector<std::size_t>& otherColumns,
                                          const std::vector<std::pair<std::size_t, std::size_t>>& keys) override;

private:
    // Whether a long text column other than the keys is among the columns.
    bool HasLongText(const std::vector<std::size_t>& columns, const std::vector<std::size_t>& keys) const;
    // The select list of the columns, each as alias.column ("" for none).
    std::u16string SelectList(const std::vector<std::size_t>& columns, const std::u16string& alias) const;
    std::u16string QuotedColumn(std::size_t column, const std::u16string& alias) const;

    std::shared_ptr<const vexlor::odbc::CDatabase> m_database;
    std::string m_name;
    std::u16string m_quotedName;
    std::shared_ptr<const CodePage> m_codePage;
    std::vector<SourceColumn> m_columns;
    std::vector<std::u16string> m_columnNames;  // as the driver gives them
};

}  // namespace vexlor::dao::odbc
