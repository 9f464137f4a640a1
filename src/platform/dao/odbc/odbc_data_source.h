#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/core/table_source.h"
#include "platform/dao/odbc/odbc_catalog.h"
#include "platform/dao/text/code_page.h"
#include "platform/odbc/odbc_database.h"

namespace vexlor::dao::odbc {

// The tables of a database opened on an ODBC data source. A name ("table" or "schema.table") is
// looked up in the data source's list of tables and views without regard to case, as Jet names are,
// and read with the spelling the data source lists.
class OdbcDataSource final : public DataSource {
public:
    OdbcDataSource(std::shared_ptr<const vexlor::odbc::CDatabase> database, std::shared_ptr<const CodePage> codePage);

    // Throws EngineError 3078 for a name the data source does not list, 3146 when it cannot be asked.
    std::shared_ptr<TableSource> FindTable(const std::string& name) override;

private:
    const std::vector<OdbcTableName>& ListedTables();
    std::u16string QuotedNameOf(const std::string& name);

    std::shared_ptr<const vexlor::odbc::CDatabase> m_database;
    std::shared_ptr<const CodePage> m_codePage;
    std::optional<std::vector<OdbcTableName>> m_listedTables;      // asked once, when first needed
    std::map<std::string, std::shared_ptr<TableSource>> m_tables;  // by folded name
};

}  // namespace vexlor::dao::odbc
