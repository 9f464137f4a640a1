#pragma once

#include <string>
#include <vector>

namespace vexlor::dao::odbc {

// The existing files a connection with this connect text ("ODBC;" may come first) would use: its
// Database and DBQ attributes, its file data source (FILEDSN) and the file the driver manager saves
// it to (SAVEFILE), and the Database and DBQ attributes of the data source it names (DSN, or the file
// data source), as the driver manager's configuration holds them. No connection is made. A value
// that names nothing that exists (a server's database name) is left out: it holds no data to lose.
std::vector<std::string> DataSourceFiles(const std::string& connect);

}  // namespace vexlor::dao::odbc
