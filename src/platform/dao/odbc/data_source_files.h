#pragma once

#include <string>
#include <vector>

namespace dao::odbc {

// The files a connection with this connect text ("ODBC;" may come first) would use: its Database and
// DBQ attributes, its file data source (FILEDSN) and the file the driver manager saves it to
// (SAVEFILE), and the Database and DBQ attributes of the data source it names (DSN, or the file data
// source), as the driver manager's configuration holds them. No connection is made; a value that
// names no file (a server's database name) comes back too, and matches no file that exists.
std::vector<std::string> DataSourceFiles(const std::string& connect);

}  // namespace dao::odbc
