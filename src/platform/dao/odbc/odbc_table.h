#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/engine/table_source.h"
#include "platform/dao/text/code_page.h"
#include "platform/odbc/odbc_database.h"

namespace dao::odbc {

// A table of an ODBC data source, read with "SELECT * FROM" its quoted name. Each scan runs the
// query anew; texts arrive in the engine's code page, '?' for what it cannot hold.
class OdbcTable final : public TableSource {
public:
    // Prepares the query once to learn the columns; throws EngineError 3146 when the data source
    // refuses it (for example because it has no such table).
    OdbcTable(std::shared_ptr<const CDatabase> database, std::string name, const std::u16string& quotedName,
              std::shared_ptr<const CodePage> codePage);

    const std::string& Name() const override { return m_name; }
    const std::vector<SourceColumn>& Columns() const override { return m_columns; }
    std::unique_ptr<RowStream> Scan(const std::vector<std::size_t>& columns) override;

private:
    std::shared_ptr<const CDatabase> m_database;
    std::string m_name;
    std::u16string m_sql;
    std::shared_ptr<const CodePage> m_codePage;
    std::vector<SourceColumn> m_columns;
};

}  // namespace dao::odbc
