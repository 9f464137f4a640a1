#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/core/foreign_links.h"
#include "platform/dao/core/table_source.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::odbc {
class CDatabase;
}  // namespace vexlor::odbc

namespace vexlor::dao {

// The ODBC side of the engine: a database opened with an "ODBC;..." connect text, and a Jet table
// linked to an ODBC data source (catalog type 4). Both connect read-only through the driver manager,
// without prompting, and wait for the data source at most the time-out to connect and to answer each
// request. A failed connect raises 3151 naming only the data source, never the connect text (it may
// hold a password), with the driver's errors listed after it; a failed read raises 3146 the same way.
// A connect text that asks what a database file may not ask (see odbc/connect_guard.h) raises 3151
// naming the attribute and where the text came from, before anything is connected.
// Texts come in the open database's code page.
std::unique_ptr<DataSource> OpenOdbcDataSource(const std::string& connect, std::shared_ptr<const CodePage> codePage,
                                               unsigned timeoutSeconds);

// The tables one database links to ODBC data sources. Links with the same connect text share one
// connection while any of them is in use.
class OdbcLinkedTables final : public ForeignLinks {
public:
    explicit OdbcLinkedTables(unsigned timeoutSeconds) : m_timeoutSeconds(timeoutSeconds) {}

    // The link (named so in its database) has a connect text that may or may not start with "ODBC;";
    // the foreign name (a table, or schema.table) is used as the link gives it, each part quoted.
    std::shared_ptr<TableSource> Open(const std::string& linkName, const std::string& connect,
                                      const std::string& foreignName,
                                      std::shared_ptr<const CodePage> codePage) override;
    // The files of the data source (see odbc/data_source_files.h).
    std::vector<std::string> Files(const std::string& connect) const override;

private:
    unsigned m_timeoutSeconds;
    std::map<std::string, std::weak_ptr<const vexlor::odbc::CDatabase>> m_connections;  // by connect text
};

}  // namespace vexlor::dao
