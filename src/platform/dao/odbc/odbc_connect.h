#pragma once

#include <memory>
#include <string>

#include "platform/odbc/odbc_database.h"

namespace dao::odbc {

// A read-only connection through the driver manager for a connect text (with or without "ODBC;"),
// made without prompting; the time-out bounds the connect and each later request (0: no bound).
// Throws EngineError 3151 naming only the data source.
std::shared_ptr<const CDatabase> Connect(const std::string& connect, unsigned timeoutSeconds);

}  // namespace dao::odbc
