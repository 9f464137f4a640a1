#pragma once

#include <memory>
#include <string>

#include "platform/odbc/odbc_database.h"

namespace vexlor::dao::odbc {

// A read-only connection through the driver manager for a connect text (with or without "ODBC;"),
// made without prompting; the time-out bounds the connect and each later request (0: no bound).
// The text is outside input from where the origin says ("the link of table 'X'"): one that
// ConnectTextRefusal refuses is never handed to the driver manager. Throws EngineError 3151 naming
// only the data source, or the refusal.
std::shared_ptr<const vexlor::odbc::CDatabase> Connect(const std::string& connect, const std::string& origin,
                                                       unsigned timeoutSeconds);

}  // namespace vexlor::dao::odbc
