#pragma once

#include <memory>
#include <string>

#include "platform/dao/engine/table_source.h"

namespace dao {

// The ODBC side of the engine: a database opened with an "ODBC;..." connect text, and a Jet table
// linked to an ODBC data source (catalog type 4). Neither is available yet; both raise the engine's
// connection error (3151), naming only the data source, never the connect text, which may hold a
// password.
std::unique_ptr<DataSource> OpenOdbcDataSource(const std::string& connect);
std::shared_ptr<TableSource> OpenOdbcLinkedTable(const std::string& connect, const std::string& foreignName);

// The value of DSN= in a connect text ("" when it names none).
std::string DataSourceName(const std::string& connect);

}  // namespace dao
