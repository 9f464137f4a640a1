#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexlor::dao::odbc {

// A connect text taken from a database file is outside input. It may not have the driver manager load
// a library by its path or read or write a file DSN, nor have the driver run SQL or commands when it
// connects, load libraries or write files. What a data source's own configuration holds was put there
// by the user and is not looked at.

// Why the connect text may not be used, naming the attribute and where the text came from (the
// origin, such as "the link of table 'ZV_SCRIPT'"), never a value; nullopt when it may.
std::optional<std::string> ConnectTextRefusal(std::string_view connect, const std::string& origin);

// The text to hand the driver manager for a connect text that passed: the SQLite driver, when the
// text reaches it, is told not to create a missing database file.
std::string ProtectedDriverText(const std::string& driverText);

}  // namespace vexlor::dao::odbc
