#pragma once

#include "app/scan_queries.h"

// The SQL texts of the scan run, as the program sends them, for the engine's tests and tools.
namespace dao_test {

inline constexpr const char* kAliasQuery = vexlor::app::kAliasQuerySql;
inline constexpr const char* kCountQuery = vexlor::app::kCountScriptsSql;
inline constexpr const char* kScriptsQuery = vexlor::app::kScriptsSql;

}  // namespace dao_test
