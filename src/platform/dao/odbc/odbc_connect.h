#pragma once

#include <memory>
#include <string>

#include "platform/odbc/odbc_database.h"

namespace dao::odbc {

// A read-only connection through the driver manager for a connect text (with or without "ODBC;"),
// made without prompting and within the login time-out. Throws EngineError 3151 naming only the
// data source.
std::shared_ptr<const CDatabase> Connect(const std::string& connect);

// The same, one connection for every linked table with this connect text while any of them is in use.
std::shared_ptr<const CDatabase> SharedConnection(const std::string& connect);

}  // namespace dao::odbc
