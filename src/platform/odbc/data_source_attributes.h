#pragma once

#include <string>

namespace vexlor::odbc {

// Attributes of configured data sources as the driver manager itself reads them: unixODBC's
// odbcinst (the user's ~/.odbc.ini, the system's odbc.ini, or the file ODBCINI names), odbccp32's
// registry on Windows. No connection is made.

// The value of the key in the section of the named data source; "" when either is absent.
std::string DataSourceAttribute(const std::string& dataSourceName, const std::string& key);

// The value of the key in the ODBC section of a file data source (a .dsn file); "" when the file
// cannot be read or has no such key.
std::string FileDataSourceAttribute(const std::string& file, const std::string& key);

}  // namespace vexlor::odbc
