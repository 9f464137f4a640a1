/*
 * Opens ODBC connections for two uses: a whole database, whose tables are looked up by name, and
 * single linked tables, whose foreign name goes straight into the query. Linked tables own their
 * connection, while the map here merely observes it, so a connection closes once its last user
 * lets go.
 */
#include "platform/dao/odbc/odbc_sources.h"

#include "platform/dao/odbc/data_source_files.h"
#include "platform/dao/odbc/odbc_catalog.h"
#include "platform/dao/odbc/odbc_connect.h"
#include "platform/dao/odbc/odbc_data_source.h"
#include "platform/dao/odbc/odbc_table.h"
#include "platform/dao/odbc/wide_text.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::dao {

using vexlor::odbc::CDatabase;

std::unique_ptr<DataSource> OpenOdbcDataSource(const std::string& connect, std::shared_ptr<const CodePage> codePage,
                                               unsigned timeoutSeconds) {
    return std::make_unique<odbc::OdbcDataSource>(odbc::Connect(connect, "the ODBC database", timeoutSeconds),
                                                  std::move(codePage));
}

std::shared_ptr<TableSource> OdbcLinkedTables::Open(const std::string& linkName, const std::string& connect,
                                                    const std::string& foreignName,
                                                    std::shared_ptr<const CodePage> codePage) {
    // Expired entries must go before the search: one left behind would be found, yield a null
    // connection and keep a new one from being stored.
    std::erase_if(m_connections, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<const CDatabase> database;
    // Texts are compared as written, so "ODBC;DSN=a" and "DSN=a" get a connection each.
    if (const auto known = m_connections.find(connect); known != m_connections.end()) {
        database = known->second.lock();
    } else {
        database = odbc::Connect(connect, "the link of table '" + linkName + "'", m_timeoutSeconds);
        m_connections.emplace(connect, database);
    }
    // Built before the return, which moves both the connection and the code page it needs.
    const std::u16string quotedName =
        QuotedName(odbc::WideText(foreignName, *codePage), database->GetIdentifierQuoteChar());
    return std::make_shared<odbc::OdbcTable>(std::move(database), foreignName, quotedName, std::move(codePage));
}

std::vector<std::string> OdbcLinkedTables::Files(const std::string& connect) const {
    return odbc::DataSourceFiles(connect);
}

}  // namespace vexlor::dao
