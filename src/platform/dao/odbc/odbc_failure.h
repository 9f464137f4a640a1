#pragma once

#include <string>

#include "platform/dao/core/engine_error.h"
#include "platform/odbc/odbc_exception.h"

namespace vexlor::dao::odbc {

// The engine's errors for failures of the driver, with the driver's diagnostic records listed after
// them, each as an error of its own: the driver's error number, its origin and message, its SQL state.
EngineError ConnectionFailed(const std::string& dataSourceName, const vexlor::odbc::CDBException& failure);  // 3151
EngineError CallFailed(const vexlor::odbc::CDBException& failure);                                           // 3146

}  // namespace vexlor::dao::odbc
